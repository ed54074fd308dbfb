// Static description of every offered function.
#pragma once

#include "Kernel.h"

#include <quorvane/talib_api.h>

namespace quorvane::talib {

constexpr int kMaxInputs = 2;
constexpr int kMaxOptions = 4;
// Equals the length of the real and integer arrays in Outputs, so they have to grow together.
constexpr int kMaxOutputs = 3;

struct FunctionDef {
    TA_FuncInfo info;
    const TA_InputParameterInfo *inputs;
    const TA_OptInputParameterInfo *options;
    const TA_OutputParameterInfo *outputs;
    TA_FuncUnstId unstableId;
    // Has to be asked before run: -1 refuses the options, and run does not check again; run_APO,
    // for one, never reads option 2.
    LookbackFn lookback;
    RunFn run;
};

const FunctionDef *findFunction(const char *name);
const FunctionDef *functionOfHandle(const TA_FuncHandle *handle);
int functionCount();
const FunctionDef &functionAt(int index);

} // namespace quorvane::talib
