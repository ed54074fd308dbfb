/*
 * Turns a return code into its symbolic name and a short description by searching a constant table
 * from the front. The caller owns the result structure, while the strings put into it are literals
 * that live as long as the program and must not be freed.
 */
#include <quorvane/talib_api.h>

namespace {
struct Text {
    TA_RetCode code;
    const char *name;
    const char *info;
};

// Rows are matched by their code field, not by position, so their order is free. A code without a
// row still gets an answer from the fallback after the search.
const Text kTexts[] = {
    {TA_SUCCESS, "TA_SUCCESS", "No error"},
    {TA_LIB_NOT_INITIALIZE, "TA_LIB_NOT_INITIALIZE", "TA_Initialize was not called"},
    {TA_BAD_PARAM, "TA_BAD_PARAM", "A parameter is out of range"},
    {TA_ALLOC_ERR, "TA_ALLOC_ERR", "Possibly out of memory"},
    {TA_GROUP_NOT_FOUND, "TA_GROUP_NOT_FOUND", "No Info"},
    {TA_FUNC_NOT_FOUND, "TA_FUNC_NOT_FOUND", "No Info"},
    {TA_INVALID_HANDLE, "TA_INVALID_HANDLE", "No Info"},
    {TA_INVALID_PARAM_HOLDER, "TA_INVALID_PARAM_HOLDER", "No Info"},
    {TA_INVALID_PARAM_HOLDER_TYPE, "TA_INVALID_PARAM_HOLDER_TYPE", "No Info"},
    {TA_INVALID_PARAM_FUNCTION, "TA_INVALID_PARAM_FUNCTION", "No Info"},
    {TA_INPUT_NOT_ALL_INITIALIZE, "TA_INPUT_NOT_ALL_INITIALIZE", "No Info"},
    {TA_OUTPUT_NOT_ALL_INITIALIZE, "TA_OUTPUT_NOT_ALL_INITIALIZE", "No Info"},
    {TA_OUT_OF_RANGE_START_INDEX, "TA_OUT_OF_RANGE_START_INDEX", "No Info"},
    {TA_OUT_OF_RANGE_END_INDEX, "TA_OUT_OF_RANGE_END_INDEX", "No Info"},
    {TA_INVALID_LIST_TYPE, "TA_INVALID_LIST_TYPE", "No Info"},
    {TA_BAD_OBJECT, "TA_BAD_OBJECT", "No Info"},
    {TA_NOT_SUPPORTED, "TA_NOT_SUPPORTED", "No Info"},
    {TA_INTERNAL_ERROR, "TA_INTERNAL_ERROR", "No Info"},
    {TA_UNKNOWN_ERR, "TA_UNKNOWN_ERR", "Unknown Error"},
};
} // namespace

extern "C" void TA_SetRetCodeInfo(TA_RetCode code, TA_RetCodeInfo *info)
{
    // A null target is ignored. With any other target both fields are set on every path.
    if (!info)
        return;
    for (const Text &t : kTexts)
        if (t.code == code) {
            info->enumStr = t.name;
            info->infoStr = t.info;
            return;
        }
    // Codes missing from the table read the same as TA_UNKNOWN_ERR, so the caller cannot tell the
    // two apart by text.
    info->enumStr = "TA_UNKNOWN_ERR";
    info->infoStr = "Unknown Error";
}
