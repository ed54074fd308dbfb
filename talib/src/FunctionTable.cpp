// The function table: what each function reports through the abstract interface, and the
// code that computes it. Entries are sorted by name.
#include "FunctionTable.h"

#include "Indicators.h"

#include <cstdint>
#include <cstring>

namespace quorvane::talib {

namespace {

// Describes 49 technical-analysis functions as constant tables and resolves a name, a handle or a
// position to the matching entry. An entry in kFunctions joins a public description, made of the
// info record and the input, option and output arrays, with the lookback and run functions that do
// the work. Position ties the tables together: kHandles[n] holds n, kFunctions[n].info points back
// at kHandles[n], and functionOfHandle uses that value as the index. Lookup by name is a binary
// search and depends on the sort order. Nothing here changes at run time, so returned pointers and
// references stay valid for the whole program and callers must not free them.
const TA_IntegerDataPair kMATypes[] = {
    {0, "SMA"}, {1, "EMA"}, {2, "WMA"}, {3, "DEMA"}, {4, "TEMA"}, {5, "TRIMA"}, {6, "KAMA"}, {7, "MAMA"}, {8, "T3"},
};
// Choice list shared by the optInMAType options of APO and BBANDS. The count comes from the array
// size, here 9, so a new pair is picked up without further edits. The numbers are the values a
// caller passes, and both options default to 0.0, which selects SMA. The other eight names are
// also entries of kFunctions, but SMA is not, so findFunction("SMA") returns null.
const TA_IntegerList kMATypeList = {kMATypes, sizeof kMATypes / sizeof kMATypes[0]};

// Fields are minimum, maximum, then suggested start, end and step. A period of 2 to 100000 is
// accepted, while the suggested sweep runs from 2 to 200 in steps of 1, which is 199 values. The
// suggestion is a hint for tools that try out parameters and does not narrow the accepted range.
const TA_IntegerRange kPeriodFrom2 = {2, 100000, 2, 200, 1};
// Differs from kPeriodFrom2 in the minimum alone: a period of 1 is accepted, yet the suggested
// sweep still starts at 2. Choosing between the two ranges decides whether a one-bar period is
// legal for a function.
const TA_IntegerRange kPeriodFrom1 = {1, 100000, 2, 200, 1};
// Real ranges carry one extra field, the number of decimals to show, between the maximum and the
// suggested start. Negative multipliers are accepted, and the bounds of 3e+37 mean practically
// unlimited while still fitting in a float. The suggested sweep goes from -2.0 to 2.0 by 0.2,
// which is 21 values. Used by BBANDS, STDDEV and VAR.
const TA_RealRange kMultiplierRange = {-3e+37, 3e+37, 2, -2.0, 2.0, 0.2};
// Both limits of MAMA use this range. The ends 0.01 and 0.99 keep the factor strictly between 0
// and 1, and four decimals are shown although the suggested step is 0.01.
const TA_RealRange kMesaLimitRange = {0.01, 0.99, 4, 0.01, 0.99, 0.01};
// Shared by both SAR options. Zero is accepted but negative values are not. The suggested sweep
// adds 0.2 from 0.01, giving 0.01, 0.21 and so on up to 1.81, because the next value, 2.01, passes
// the end of 2.0.
const TA_RealRange kSarFactorRange = {0.0, 3e+37, 2, 0.01, 2.0, 0.2};
// Closed range for the T3 volume factor: unlike kMesaLimitRange, both 0.0 and 1.0 are accepted.
const TA_RealRange kUnitRange = {0.0, 1.0, 4, 0.0, 1.0, 0.01};

// Handles are the addresses of these entries; the values are the table positions.
const TA_FuncHandle kHandles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};

// AD
const TA_InputParameterInfo kIn_AD[] = {
    {TA_Input_Price, "inPriceHLCV", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME},
};
// The type tells the caller which kind of buffer to supply, and the flag is a drawing hint that
// does not affect the calculation. AD has no option array, so its entry passes nullptr together
// with an option count of 0.
const TA_OutputParameterInfo kOut_AD[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// ADOSC
const TA_InputParameterInfo kIn_ADOSC[] = {
    {TA_Input_Price, "inPriceHLCV", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME},
};
// The type tag tells readers how to interpret the untyped range pointer, so tag and range must
// change together: an IntegerRange tag needs a TA_IntegerRange. Defaults are stored as reals even
// for integer options, hence 3.0 and 10.0 for periods of 3 and 10. The two ranges are independent,
// so the description itself does not require the fast period to be shorter than the slow one.
const TA_OptInputParameterInfo kOpt_ADOSC[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kPeriodFrom2, 3.0, "Fast Period", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kPeriodFrom2, 10.0, "Slow Period", nullptr},
};
const TA_OutputParameterInfo kOut_ADOSC[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// ADX
const TA_InputParameterInfo kIn_ADX[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// The fourth field is the display name and the seventh is the hint, which repeats the same text.
// The final nullptr says that there is no help file.
const TA_OptInputParameterInfo kOpt_ADX[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_ADX[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// ADXR
const TA_InputParameterInfo kIn_ADXR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// Same option as ADX, but the table entry names TA_FUNC_UNST_ADXR, so the two functions have
// separate unstable-period ids.
const TA_OptInputParameterInfo kOpt_ADXR[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_ADXR[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// APO
const TA_InputParameterInfo kIn_APO[] = {
    {TA_Input_Real, "inReal", 0},
};
// Three options of two kinds: element 2 is a list choice, so it points to kMATypeList instead of a
// range. With the defaults, APO reports periods 12 and 26 and average type 0, SMA.
const TA_OptInputParameterInfo kOpt_APO[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kPeriodFrom2, 12.0, "Fast Period", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kPeriodFrom2, 26.0, "Slow Period", nullptr},
    {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type", &kMATypeList, 0.0, "MA Type", nullptr},
};
const TA_OutputParameterInfo kOut_APO[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// AROON
const TA_InputParameterInfo kIn_AROON[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW},
};
const TA_OptInputParameterInfo kOpt_AROON[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
// Output 0 is the down line and output 1 the up line. Callers bind buffers by position, so
// swapping these rows would exchange the labels of the two results. The dashed style keeps the
// lines apart on a chart.
const TA_OutputParameterInfo kOut_AROON[] = {
    {TA_Output_Real, "outAroonDown", TA_OUT_DASH_LINE},
    {TA_Output_Real, "outAroonUp", TA_OUT_LINE},
};
// AROONOSC
const TA_InputParameterInfo kIn_AROONOSC[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW},
};
const TA_OptInputParameterInfo kOpt_AROONOSC[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
// Takes the same high and low input and the same period option as AROON but reports a single
// series, so the output count in its entry is 1, not 2.
const TA_OutputParameterInfo kOut_AROONOSC[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// ATR
const TA_InputParameterInfo kIn_ATR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// Accepts a period of 1, where ADX and DX start at 2.
const TA_OptInputParameterInfo kOpt_ATR[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_ATR[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// AVGPRICE
const TA_InputParameterInfo kIn_AVGPRICE[] = {
    {TA_Input_Price, "inPriceOHLC", TA_IN_PRICE_OPEN | TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// The input is one price parameter with four flags set. Open, high, low and close therefore count
// as one input in the table entry, not four.
const TA_OutputParameterInfo kOut_AVGPRICE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// BBANDS
const TA_InputParameterInfo kIn_BBANDS[] = {
    {TA_Input_Real, "inReal", 0},
};
// The upper and lower multipliers are separate options, so the bands need not be symmetric. By
// default the period is 5, both multipliers are 2.0 and the average type is SMA.
const TA_OptInputParameterInfo kOpt_BBANDS[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 5.0, "Time Period", nullptr},
    {TA_OptInput_RealRange, "optInNbDevUp", 0, "Deviations up", &kMultiplierRange, 2.0, "Deviations up", nullptr},
    {TA_OptInput_RealRange, "optInNbDevDn", 0, "Deviations down", &kMultiplierRange, 2.0, "Deviations down", nullptr},
    {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type", &kMATypeList, 0.0, "MA Type", nullptr},
};
// Order is upper, middle, lower, and the table entry must state 3 outputs. The limit flags mark
// the outer two as boundaries around the middle line.
const TA_OutputParameterInfo kOut_BBANDS[] = {
    {TA_Output_Real, "outRealUpperBand", TA_OUT_UPPER_LIMIT},
    {TA_Output_Real, "outRealMiddleBand", TA_OUT_LINE},
    {TA_Output_Real, "outRealLowerBand", TA_OUT_LOWER_LIMIT},
};
// CCI
const TA_InputParameterInfo kIn_CCI[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
const TA_OptInputParameterInfo kOpt_CCI[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_CCI[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// CORREL
const TA_InputParameterInfo kIn_CORREL[] = {
    {TA_Input_Real, "inReal0", 0},
    {TA_Input_Real, "inReal1", 0},
};
// The function takes two separate real series, inReal0 and inReal1, so its entry declares 2
// inputs. The period may be as small as 1 and defaults to 30.
const TA_OptInputParameterInfo kOpt_CORREL[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_CORREL[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// DEMA
const TA_InputParameterInfo kIn_DEMA[] = {
    {TA_Input_Real, "inReal", 0},
};
// DEMA has no unstable-period id of its own: its entry names the EMA id and leaves
// TA_FUNC_FLG_UNST_PER unset. ADOSC, TEMA and TRIX are set up the same way.
const TA_OptInputParameterInfo kOpt_DEMA[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_DEMA[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// DX
const TA_InputParameterInfo kIn_DX[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// Period and price inputs match ADX, but the entry uses TA_FUNC_UNST_DX, so the unstable period is
// selected separately from that of ADX.
const TA_OptInputParameterInfo kOpt_DX[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_DX[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// EMA
const TA_InputParameterInfo kIn_EMA[] = {
    {TA_Input_Real, "inReal", 0},
};
// EMA owns the TA_FUNC_UNST_EMA id that DEMA, TEMA, TRIX and ADOSC also name, and among these five
// it alone advertises the unstable-period flag.
const TA_OptInputParameterInfo kOpt_EMA[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_EMA[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// HT_DCPERIOD
const TA_InputParameterInfo kIn_HT_DCPERIOD[] = {
    {TA_Input_Real, "inReal", 0},
};
// The Hilbert transform functions take no options, so none of them has an option array and their
// entries pass nullptr with a count of 0. What a caller can still tune is the unstable period,
// which has a separate id for each of the six.
const TA_OutputParameterInfo kOut_HT_DCPERIOD[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// HT_DCPHASE
const TA_InputParameterInfo kIn_HT_DCPHASE[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OutputParameterInfo kOut_HT_DCPHASE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// HT_PHASOR
const TA_InputParameterInfo kIn_HT_PHASOR[] = {
    {TA_Input_Real, "inReal", 0},
};
// Two outputs, in-phase first and quadrature second. The table entry must give the output count as
// 2 for a caller to see both.
const TA_OutputParameterInfo kOut_HT_PHASOR[] = {
    {TA_Output_Real, "outInPhase", TA_OUT_LINE},
    {TA_Output_Real, "outQuadrature", TA_OUT_DASH_LINE},
};
// HT_SINE
const TA_InputParameterInfo kIn_HT_SINE[] = {
    {TA_Input_Real, "inReal", 0},
};
// The lead sine follows the sine and is dashed, so that the crossings of the two similar curves
// can be read on a chart.
const TA_OutputParameterInfo kOut_HT_SINE[] = {
    {TA_Output_Real, "outSine", TA_OUT_LINE},
    {TA_Output_Real, "outLeadSine", TA_OUT_DASH_LINE},
};
// HT_TRENDLINE
const TA_InputParameterInfo kIn_HT_TRENDLINE[] = {
    {TA_Input_Real, "inReal", 0},
};
// Unlike the other Hilbert transform entries, this one belongs to Overlap Studies and has the
// overlap flag, because a trendline is on the same scale as its input.
const TA_OutputParameterInfo kOut_HT_TRENDLINE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// HT_TRENDMODE
const TA_InputParameterInfo kIn_HT_TRENDMODE[] = {
    {TA_Input_Real, "inReal", 0},
};
// The one integer output in the table: the caller must bind an int buffer here, whereas the other
// functions write reals. Code that walks the outputs has to check the type and cannot assume real
// buffers.
const TA_OutputParameterInfo kOut_HT_TRENDMODE[] = {
    {TA_Output_Integer, "outInteger", TA_OUT_LINE},
};
// KAMA
const TA_InputParameterInfo kIn_KAMA[] = {
    {TA_Input_Real, "inReal", 0},
};
// The option describes a single period, default 30, and the entry sets both the overlap and the
// unstable-period flags.
const TA_OptInputParameterInfo kOpt_KAMA[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_KAMA[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// LINEARREG
const TA_InputParameterInfo kIn_LINEARREG[] = {
    {TA_Input_Real, "inReal", 0},
};
// LINEARREG, its ANGLE, INTERCEPT and SLOPE variants and TSF share this option: default 14,
// minimum 2, since a line cannot be fitted through fewer than two points.
const TA_OptInputParameterInfo kOpt_LINEARREG[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_LINEARREG[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// LINEARREG_ANGLE
const TA_InputParameterInfo kIn_LINEARREG_ANGLE[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_LINEARREG_ANGLE[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
// An angle is not on the scale of the input, so the entry leaves the overlap flag unset. The same
// holds for LINEARREG_SLOPE, while LINEARREG, LINEARREG_INTERCEPT and TSF set it.
const TA_OutputParameterInfo kOut_LINEARREG_ANGLE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// LINEARREG_INTERCEPT
const TA_InputParameterInfo kIn_LINEARREG_INTERCEPT[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_LINEARREG_INTERCEPT[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_LINEARREG_INTERCEPT[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// LINEARREG_SLOPE
const TA_InputParameterInfo kIn_LINEARREG_SLOPE[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_LINEARREG_SLOPE[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_LINEARREG_SLOPE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// MAMA
const TA_InputParameterInfo kIn_MAMA[] = {
    {TA_Input_Real, "inReal", 0},
};
// These options are limits, not periods, so they use real ranges. The defaults are 0.5 for fast
// and 0.05 for slow, and nothing in the description forces the fast limit to be the larger one.
const TA_OptInputParameterInfo kOpt_MAMA[] = {
    {TA_OptInput_RealRange, "optInFastLimit", 0, "Fast Limit", &kMesaLimitRange, 0.5, "Fast Limit", nullptr},
    {TA_OptInput_RealRange, "optInSlowLimit", 0, "Slow Limit", &kMesaLimitRange, 0.05, "Slow Limit", nullptr},
};
// One call yields two series, MAMA as output 0 and FAMA as output 1.
const TA_OutputParameterInfo kOut_MAMA[] = {
    {TA_Output_Real, "outMAMA", TA_OUT_LINE},
    {TA_Output_Real, "outFAMA", TA_OUT_DASH_LINE},
};
// MEDPRICE
const TA_InputParameterInfo kIn_MEDPRICE[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW},
};
const TA_OutputParameterInfo kOut_MEDPRICE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// MFI
const TA_InputParameterInfo kIn_MFI[] = {
    {TA_Input_Price, "inPriceHLCV", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME},
};
// The input needs volume as well as high, low and close. All four arrive through one price
// parameter, so the input count stays 1.
const TA_OptInputParameterInfo kOpt_MFI[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_MFI[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// MINUS_DI
const TA_InputParameterInfo kIn_MINUS_DI[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// MINUS_DI reads high, low and close, whereas MINUS_DM needs just high and low. Both accept a
// period of 1.
const TA_OptInputParameterInfo kOpt_MINUS_DI[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_MINUS_DI[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// MINUS_DM
const TA_InputParameterInfo kIn_MINUS_DM[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW},
};
const TA_OptInputParameterInfo kOpt_MINUS_DM[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_MINUS_DM[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// OBV
const TA_InputParameterInfo kIn_OBV[] = {
    {TA_Input_Real, "inReal", 0},
    {TA_Input_Price, "inPriceV", TA_IN_PRICE_VOLUME},
};
// OBV has two inputs of different kinds: element 0 is any real series and element 1 is a price
// parameter with only the volume flag. The entry therefore declares 2 inputs, and a caller must
// check the type of each before binding it.
const TA_OutputParameterInfo kOut_OBV[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// PLUS_DI
const TA_InputParameterInfo kIn_PLUS_DI[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// Mirrors MINUS_DI in inputs, range and default, but has its own unstable-period id, so the two
// are configured separately.
const TA_OptInputParameterInfo kOpt_PLUS_DI[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_PLUS_DI[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// PLUS_DM
const TA_InputParameterInfo kIn_PLUS_DM[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW},
};
const TA_OptInputParameterInfo kOpt_PLUS_DM[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_PLUS_DM[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// RSI
const TA_InputParameterInfo kIn_RSI[] = {
    {TA_Input_Real, "inReal", 0},
};
// The minimum period is 2, and the entry sets the unstable-period flag with the RSI id.
const TA_OptInputParameterInfo kOpt_RSI[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_RSI[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// SAR
const TA_InputParameterInfo kIn_SAR[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW},
};
// By default the acceleration factor is 0.02 and its maximum 0.2. Both use the same range, so the
// description does not stop the factor from exceeding the maximum.
const TA_OptInputParameterInfo kOpt_SAR[] = {
    {TA_OptInput_RealRange, "optInAcceleration", 0, "Acceleration Factor", &kSarFactorRange, 0.02, "Acceleration Factor", nullptr},
    {TA_OptInput_RealRange, "optInMaximum", 0, "AF Maximum", &kSarFactorRange, 0.2, "AF Maximum", nullptr},
};
const TA_OutputParameterInfo kOut_SAR[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// STDDEV
const TA_InputParameterInfo kIn_STDDEV[] = {
    {TA_Input_Real, "inReal", 0},
};
// The period starts at 2 here but at 1 for VAR, although both have the same default of 5 and the
// same multiplier option.
const TA_OptInputParameterInfo kOpt_STDDEV[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 5.0, "Time Period", nullptr},
    {TA_OptInput_RealRange, "optInNbDev", 0, "Deviations", &kMultiplierRange, 1.0, "Deviations", nullptr},
};
const TA_OutputParameterInfo kOut_STDDEV[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// T3
const TA_InputParameterInfo kIn_T3[] = {
    {TA_Input_Real, "inReal", 0},
};
// The second option is the smoothing weight from 0 to 1, default 0.7. Despite its display name it
// has nothing to do with traded volume, and the input is a plain real series.
const TA_OptInputParameterInfo kOpt_T3[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 5.0, "Time Period", nullptr},
    {TA_OptInput_RealRange, "optInVFactor", 0, "Volume Factor", &kUnitRange, 0.7, "Volume Factor", nullptr},
};
const TA_OutputParameterInfo kOut_T3[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// TEMA
const TA_InputParameterInfo kIn_TEMA[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_TEMA[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_TEMA[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// TRANGE
const TA_InputParameterInfo kIn_TRANGE[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// TRANGE takes no period, in contrast to ATR, which averages over one. Its camel-case name in the
// table is TrueRange and does not follow from the short name.
const TA_OutputParameterInfo kOut_TRANGE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// TRIMA
const TA_InputParameterInfo kIn_TRIMA[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_TRIMA[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_TRIMA[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// TRIX
const TA_InputParameterInfo kIn_TRIX[] = {
    {TA_Input_Real, "inReal", 0},
};
// Unlike DEMA and TEMA, which start at 2, TRIX accepts a period of 1.
const TA_OptInputParameterInfo kOpt_TRIX[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_TRIX[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// TSF
const TA_InputParameterInfo kIn_TSF[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_TSF[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_TSF[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// TYPPRICE
const TA_InputParameterInfo kIn_TYPPRICE[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
const TA_OutputParameterInfo kOut_TYPPRICE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// ULTOSC
const TA_InputParameterInfo kIn_ULTOSC[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// Three independent periods with defaults of 7, 14 and 28, each double the one before. The ranges
// do not require them to be in ascending order.
const TA_OptInputParameterInfo kOpt_ULTOSC[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod1", 0, "First Period", &kPeriodFrom1, 7.0, "First Period", nullptr},
    {TA_OptInput_IntegerRange, "optInTimePeriod2", 0, "Second Period", &kPeriodFrom1, 14.0, "Second Period", nullptr},
    {TA_OptInput_IntegerRange, "optInTimePeriod3", 0, "Third Period", &kPeriodFrom1, 28.0, "Third Period", nullptr},
};
const TA_OutputParameterInfo kOut_ULTOSC[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// VAR
const TA_InputParameterInfo kIn_VAR[] = {
    {TA_Input_Real, "inReal", 0},
};
// The entry is found under "VAR", while its camel-case name is Variance. Name lookup compares the
// short name alone, so "Variance" finds nothing.
const TA_OptInputParameterInfo kOpt_VAR[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom1, 5.0, "Time Period", nullptr},
    {TA_OptInput_RealRange, "optInNbDev", 0, "Deviations", &kMultiplierRange, 1.0, "Deviations", nullptr},
};
const TA_OutputParameterInfo kOut_VAR[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// WCLPRICE
const TA_InputParameterInfo kIn_WCLPRICE[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
const TA_OutputParameterInfo kOut_WCLPRICE[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// WILLR
const TA_InputParameterInfo kIn_WILLR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE},
};
// Default 14 and minimum 2. The output is not on the price scale, so the entry leaves the overlap
// flag unset.
const TA_OptInputParameterInfo kOpt_WILLR[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 14.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_WILLR[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};
// WMA
const TA_InputParameterInfo kIn_WMA[] = {
    {TA_Input_Real, "inReal", 0},
};
const TA_OptInputParameterInfo kOpt_WMA[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kPeriodFrom2, 30.0, "Time Period", nullptr},
};
const TA_OutputParameterInfo kOut_WMA[] = {
    {TA_Output_Real, "outReal", TA_OUT_LINE},
};

// An entry gives name, group, hint, camel-case name, flags, counts of inputs, options and outputs,
// and handle, then the three arrays, the unstable-period id and the two functions. The counts are
// typed by hand and must equal the array lengths, since the arrays are passed as bare pointers. To
// add a function, insert it at its strcmp position, extend kHandles by one value and renumber the
// kHandles index of every later entry. Otherwise a handle would lead to a neighbour's description
// and code.
const FunctionDef kFunctions[] = {
    {{"AD", "Volume Indicators", "Chaikin A/D Line", "Ad", 0, 1, 0, 1, &kHandles[0]},
     kIn_AD, nullptr, kOut_AD, TA_FUNC_UNST_NONE, lookback_AD, run_AD},
    {{"ADOSC", "Volume Indicators", "Chaikin A/D Oscillator", "AdOsc", 0, 1, 2, 1, &kHandles[1]},
     kIn_ADOSC, kOpt_ADOSC, kOut_ADOSC, TA_FUNC_UNST_EMA, lookback_ADOSC, run_ADOSC},
    {{"ADX", "Momentum Indicators", "Average Directional Movement Index", "Adx", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[2]},
     kIn_ADX, kOpt_ADX, kOut_ADX, TA_FUNC_UNST_ADX, lookback_ADX, run_ADX},
    {{"ADXR", "Momentum Indicators", "Average Directional Movement Index Rating", "Adxr", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[3]},
     kIn_ADXR, kOpt_ADXR, kOut_ADXR, TA_FUNC_UNST_ADXR, lookback_ADXR, run_ADXR},
    {{"APO", "Momentum Indicators", "Absolute Price Oscillator", "Apo", 0, 1, 3, 1, &kHandles[4]},
     kIn_APO, kOpt_APO, kOut_APO, TA_FUNC_UNST_NONE, lookback_APO, run_APO},
    {{"AROON", "Momentum Indicators", "Aroon", "Aroon", 0, 1, 1, 2, &kHandles[5]},
     kIn_AROON, kOpt_AROON, kOut_AROON, TA_FUNC_UNST_NONE, lookback_AROON, run_AROON},
    {{"AROONOSC", "Momentum Indicators", "Aroon Oscillator", "AroonOsc", 0, 1, 1, 1, &kHandles[6]},
     kIn_AROONOSC, kOpt_AROONOSC, kOut_AROONOSC, TA_FUNC_UNST_NONE, lookback_AROONOSC, run_AROONOSC},
    {{"ATR", "Volatility Indicators", "Average True Range", "Atr", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[7]},
     kIn_ATR, kOpt_ATR, kOut_ATR, TA_FUNC_UNST_ATR, lookback_ATR, run_ATR},
    {{"AVGPRICE", "Price Transform", "Average Price", "AvgPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1, &kHandles[8]},
     kIn_AVGPRICE, nullptr, kOut_AVGPRICE, TA_FUNC_UNST_NONE, lookback_AVGPRICE, run_AVGPRICE},
    {{"BBANDS", "Overlap Studies", "Bollinger Bands", "Bbands", TA_FUNC_FLG_OVERLAP, 1, 4, 3, &kHandles[9]},
     kIn_BBANDS, kOpt_BBANDS, kOut_BBANDS, TA_FUNC_UNST_NONE, lookback_BBANDS, run_BBANDS},
    {{"CCI", "Momentum Indicators", "Commodity Channel Index", "Cci", 0, 1, 1, 1, &kHandles[10]},
     kIn_CCI, kOpt_CCI, kOut_CCI, TA_FUNC_UNST_NONE, lookback_CCI, run_CCI},
    {{"CORREL", "Statistic Functions", "Pearson's Correlation Coefficient (r)", "Correl", 0, 2, 1, 1, &kHandles[11]},
     kIn_CORREL, kOpt_CORREL, kOut_CORREL, TA_FUNC_UNST_NONE, lookback_CORREL, run_CORREL},
    {{"DEMA", "Overlap Studies", "Double Exponential Moving Average", "Dema", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[12]},
     kIn_DEMA, kOpt_DEMA, kOut_DEMA, TA_FUNC_UNST_EMA, lookback_DEMA, run_DEMA},
    {{"DX", "Momentum Indicators", "Directional Movement Index", "Dx", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[13]},
     kIn_DX, kOpt_DX, kOut_DX, TA_FUNC_UNST_DX, lookback_DX, run_DX},
    {{"EMA", "Overlap Studies", "Exponential Moving Average", "Ema", TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[14]},
     kIn_EMA, kOpt_EMA, kOut_EMA, TA_FUNC_UNST_EMA, lookback_EMA, run_EMA},
    {{"HT_DCPERIOD", "Cycle Indicators", "Hilbert Transform - Dominant Cycle Period", "HtDcPeriod", TA_FUNC_FLG_UNST_PER, 1, 0, 1, &kHandles[15]},
     kIn_HT_DCPERIOD, nullptr, kOut_HT_DCPERIOD, TA_FUNC_UNST_HT_DCPERIOD, lookback_HT_DCPERIOD, run_HT_DCPERIOD},
    {{"HT_DCPHASE", "Cycle Indicators", "Hilbert Transform - Dominant Cycle Phase", "HtDcPhase", TA_FUNC_FLG_UNST_PER, 1, 0, 1, &kHandles[16]},
     kIn_HT_DCPHASE, nullptr, kOut_HT_DCPHASE, TA_FUNC_UNST_HT_DCPHASE, lookback_HT_DCPHASE, run_HT_DCPHASE},
    {{"HT_PHASOR", "Cycle Indicators", "Hilbert Transform - Phasor Components", "HtPhasor", TA_FUNC_FLG_UNST_PER, 1, 0, 2, &kHandles[17]},
     kIn_HT_PHASOR, nullptr, kOut_HT_PHASOR, TA_FUNC_UNST_HT_PHASOR, lookback_HT_PHASOR, run_HT_PHASOR},
    {{"HT_SINE", "Cycle Indicators", "Hilbert Transform - SineWave", "HtSine", TA_FUNC_FLG_UNST_PER, 1, 0, 2, &kHandles[18]},
     kIn_HT_SINE, nullptr, kOut_HT_SINE, TA_FUNC_UNST_HT_SINE, lookback_HT_SINE, run_HT_SINE},
    {{"HT_TRENDLINE", "Overlap Studies", "Hilbert Transform - Instantaneous Trendline", "HtTrendline", TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 0, 1, &kHandles[19]},
     kIn_HT_TRENDLINE, nullptr, kOut_HT_TRENDLINE, TA_FUNC_UNST_HT_TRENDLINE, lookback_HT_TRENDLINE, run_HT_TRENDLINE},
    {{"HT_TRENDMODE", "Cycle Indicators", "Hilbert Transform - Trend vs Cycle Mode", "HtTrendMode", TA_FUNC_FLG_UNST_PER, 1, 0, 1, &kHandles[20]},
     kIn_HT_TRENDMODE, nullptr, kOut_HT_TRENDMODE, TA_FUNC_UNST_HT_TRENDMODE, lookback_HT_TRENDMODE, run_HT_TRENDMODE},
    {{"KAMA", "Overlap Studies", "Kaufman Adaptive Moving Average", "Kama", TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[21]},
     kIn_KAMA, kOpt_KAMA, kOut_KAMA, TA_FUNC_UNST_KAMA, lookback_KAMA, run_KAMA},
    {{"LINEARREG", "Statistic Functions", "Linear Regression", "LinearReg", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[22]},
     kIn_LINEARREG, kOpt_LINEARREG, kOut_LINEARREG, TA_FUNC_UNST_NONE, lookback_LINEARREG, run_LINEARREG},
    {{"LINEARREG_ANGLE", "Statistic Functions", "Linear Regression Angle", "LinearRegAngle", 0, 1, 1, 1, &kHandles[23]},
     kIn_LINEARREG_ANGLE, kOpt_LINEARREG_ANGLE, kOut_LINEARREG_ANGLE, TA_FUNC_UNST_NONE, lookback_LINEARREG_ANGLE, run_LINEARREG_ANGLE},
    {{"LINEARREG_INTERCEPT", "Statistic Functions", "Linear Regression Intercept", "LinearRegIntercept", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[24]},
     kIn_LINEARREG_INTERCEPT, kOpt_LINEARREG_INTERCEPT, kOut_LINEARREG_INTERCEPT, TA_FUNC_UNST_NONE, lookback_LINEARREG_INTERCEPT, run_LINEARREG_INTERCEPT},
    {{"LINEARREG_SLOPE", "Statistic Functions", "Linear Regression Slope", "LinearRegSlope", 0, 1, 1, 1, &kHandles[25]},
     kIn_LINEARREG_SLOPE, kOpt_LINEARREG_SLOPE, kOut_LINEARREG_SLOPE, TA_FUNC_UNST_NONE, lookback_LINEARREG_SLOPE, run_LINEARREG_SLOPE},
    {{"MAMA", "Overlap Studies", "MESA Adaptive Moving Average", "Mama", TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 2, 2, &kHandles[26]},
     kIn_MAMA, kOpt_MAMA, kOut_MAMA, TA_FUNC_UNST_MAMA, lookback_MAMA, run_MAMA},
    {{"MEDPRICE", "Price Transform", "Median Price", "MedPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1, &kHandles[27]},
     kIn_MEDPRICE, nullptr, kOut_MEDPRICE, TA_FUNC_UNST_NONE, lookback_MEDPRICE, run_MEDPRICE},
    {{"MFI", "Momentum Indicators", "Money Flow Index", "Mfi", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[28]},
     kIn_MFI, kOpt_MFI, kOut_MFI, TA_FUNC_UNST_MFI, lookback_MFI, run_MFI},
    {{"MINUS_DI", "Momentum Indicators", "Minus Directional Indicator", "MinusDI", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[29]},
     kIn_MINUS_DI, kOpt_MINUS_DI, kOut_MINUS_DI, TA_FUNC_UNST_MINUS_DI, lookback_MINUS_DI, run_MINUS_DI},
    {{"MINUS_DM", "Momentum Indicators", "Minus Directional Movement", "MinusDM", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[30]},
     kIn_MINUS_DM, kOpt_MINUS_DM, kOut_MINUS_DM, TA_FUNC_UNST_MINUS_DM, lookback_MINUS_DM, run_MINUS_DM},
    {{"OBV", "Volume Indicators", "On Balance Volume", "Obv", 0, 2, 0, 1, &kHandles[31]},
     kIn_OBV, nullptr, kOut_OBV, TA_FUNC_UNST_NONE, lookback_OBV, run_OBV},
    {{"PLUS_DI", "Momentum Indicators", "Plus Directional Indicator", "PlusDI", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[32]},
     kIn_PLUS_DI, kOpt_PLUS_DI, kOut_PLUS_DI, TA_FUNC_UNST_PLUS_DI, lookback_PLUS_DI, run_PLUS_DI},
    {{"PLUS_DM", "Momentum Indicators", "Plus Directional Movement", "PlusDM", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[33]},
     kIn_PLUS_DM, kOpt_PLUS_DM, kOut_PLUS_DM, TA_FUNC_UNST_PLUS_DM, lookback_PLUS_DM, run_PLUS_DM},
    {{"RSI", "Momentum Indicators", "Relative Strength Index", "Rsi", TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[34]},
     kIn_RSI, kOpt_RSI, kOut_RSI, TA_FUNC_UNST_RSI, lookback_RSI, run_RSI},
    {{"SAR", "Overlap Studies", "Parabolic SAR", "Sar", TA_FUNC_FLG_OVERLAP, 1, 2, 1, &kHandles[35]},
     kIn_SAR, kOpt_SAR, kOut_SAR, TA_FUNC_UNST_NONE, lookback_SAR, run_SAR},
    {{"STDDEV", "Statistic Functions", "Standard Deviation", "StdDev", 0, 1, 2, 1, &kHandles[36]},
     kIn_STDDEV, kOpt_STDDEV, kOut_STDDEV, TA_FUNC_UNST_NONE, lookback_STDDEV, run_STDDEV},
    {{"T3", "Overlap Studies", "Triple Exponential Moving Average (T3)", "T3", TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 2, 1, &kHandles[37]},
     kIn_T3, kOpt_T3, kOut_T3, TA_FUNC_UNST_T3, lookback_T3, run_T3},
    {{"TEMA", "Overlap Studies", "Triple Exponential Moving Average", "Tema", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[38]},
     kIn_TEMA, kOpt_TEMA, kOut_TEMA, TA_FUNC_UNST_EMA, lookback_TEMA, run_TEMA},
    {{"TRANGE", "Volatility Indicators", "True Range", "TrueRange", 0, 1, 0, 1, &kHandles[39]},
     kIn_TRANGE, nullptr, kOut_TRANGE, TA_FUNC_UNST_NONE, lookback_TRANGE, run_TRANGE},
    {{"TRIMA", "Overlap Studies", "Triangular Moving Average", "Trima", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[40]},
     kIn_TRIMA, kOpt_TRIMA, kOut_TRIMA, TA_FUNC_UNST_NONE, lookback_TRIMA, run_TRIMA},
    {{"TRIX", "Momentum Indicators", "1-day Rate-Of-Change (ROC) of a Triple Smooth EMA", "Trix", 0, 1, 1, 1, &kHandles[41]},
     kIn_TRIX, kOpt_TRIX, kOut_TRIX, TA_FUNC_UNST_EMA, lookback_TRIX, run_TRIX},
    {{"TSF", "Statistic Functions", "Time Series Forecast", "Tsf", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[42]},
     kIn_TSF, kOpt_TSF, kOut_TSF, TA_FUNC_UNST_NONE, lookback_TSF, run_TSF},
    {{"TYPPRICE", "Price Transform", "Typical Price", "TypPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1, &kHandles[43]},
     kIn_TYPPRICE, nullptr, kOut_TYPPRICE, TA_FUNC_UNST_NONE, lookback_TYPPRICE, run_TYPPRICE},
    {{"ULTOSC", "Momentum Indicators", "Ultimate Oscillator", "UltOsc", 0, 1, 3, 1, &kHandles[44]},
     kIn_ULTOSC, kOpt_ULTOSC, kOut_ULTOSC, TA_FUNC_UNST_NONE, lookback_ULTOSC, run_ULTOSC},
    {{"VAR", "Statistic Functions", "Variance", "Variance", 0, 1, 2, 1, &kHandles[45]},
     kIn_VAR, kOpt_VAR, kOut_VAR, TA_FUNC_UNST_NONE, lookback_VAR, run_VAR},
    {{"WCLPRICE", "Price Transform", "Weighted Close Price", "WclPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1, &kHandles[46]},
     kIn_WCLPRICE, nullptr, kOut_WCLPRICE, TA_FUNC_UNST_NONE, lookback_WCLPRICE, run_WCLPRICE},
    {{"WILLR", "Momentum Indicators", "Williams' %R", "WillR", 0, 1, 1, 1, &kHandles[47]},
     kIn_WILLR, kOpt_WILLR, kOut_WILLR, TA_FUNC_UNST_NONE, lookback_WILLR, run_WILLR},
    {{"WMA", "Overlap Studies", "Weighted Moving Average", "Wma", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[48]},
     kIn_WMA, kOpt_WMA, kOut_WMA, TA_FUNC_UNST_NONE, lookback_WMA, run_WMA},
};

// Derived from the table, so the search bounds, the handle range and functionCount follow when
// entries are added.
constexpr int kCount = sizeof kFunctions / sizeof kFunctions[0];
// Stops the build when an entry is added without a handle or the reverse. It compares lengths
// only: sort order and matching handle indices remain the editor's duty.
static_assert(kCount == sizeof kHandles / sizeof kHandles[0]);

} // namespace

// Finds an entry by its short name, exactly and with case, so "EMA" matches and "ema" does not.
// The name must be a valid null-terminated string because it goes straight to strcmp. Returns null
// when no entry matches.
const FunctionDef *findFunction(const char *name)
{
    // Both bounds are inclusive, which is why hi starts at the last index and the loop still runs
    // when lo equals hi.
    int lo = 0, hi = kCount - 1;
    while (lo <= hi) {
        // For "EMA" the probes are 24 (LINEARREG_INTERCEPT), 11 (CORREL), 17 (HT_PHASOR) and 14,
        // which matches. The sum never exceeds 96, so it cannot overflow.
        const int mid = (lo + hi) / 2;
        // The table must be sorted by this same byte comparison. It puts digits before letters, so
        // T3 comes before TEMA, and a prefix before the longer name, so AD comes before ADOSC.
        const int order = std::strcmp(name, kFunctions[mid].info.name);
        if (order == 0)
            return &kFunctions[mid];
        // Moving past mid, not onto it, shrinks the interval on each pass and so guarantees that
        // the loop ends.
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // Reached once the interval is empty. For "SMA" the last probe is 35 (SAR), after which lo is
    // 36 and hi is 35.
    return nullptr;
}

// Turns a handle obtained from an info record back into its entry. The address is validated before
// the handle is read, so a null or foreign pointer gives null and is not dereferenced.
const FunctionDef *functionOfHandle(const TA_FuncHandle *handle)
{
    // Compare addresses as integers: only pointers into kHandles are ours.
    const auto address = reinterpret_cast<std::uintptr_t>(handle);
    // Relational comparison of pointers into different objects has no specified result in C++,
    // which is why the bounds are converted to integers too.
    const auto begin = reinterpret_cast<std::uintptr_t>(&kHandles[0]);
    // One past the last handle. Taking this address is enough, the element is not read, and the
    // test below excludes it.
    const auto end = reinterpret_cast<std::uintptr_t>(&kHandles[kCount]);
    // The remainder test rejects addresses inside the array that fall between two elements. It
    // runs after the lower-bound test, so the unsigned subtraction cannot wrap. For &kHandles[14]
    // the distance is 14 times the handle size, the remainder is 0 and the handle passes.
    if (address < begin || address >= end || (address - begin) % sizeof(TA_FuncHandle) != 0)
        return nullptr;
    // The stored value is the table position: &kHandles[14] holds 14 and gives the EMA entry.
    return &kFunctions[*handle];
}

// Together with functionAt, lets a caller walk the whole table in name order, from 0 to
// functionCount() - 1.
int functionCount() { return kCount; }
// The index is used as given, so the caller must keep it at least 0 and below functionCount(). The
// result is a reference, which leaves no way to report a missing entry as the two lookups above do
// with null.
const FunctionDef &functionAt(int index) { return kFunctions[index]; }

} // namespace quorvane::talib
