#pragma once

#include "expressions/ExpressionFwd.h"
#include "expressions/ParameterDescription.h"
#include "expressions/ParameterRelationship.h"

#include <QString>

namespace qv::expr {

// The argument slots the indicators share. Periods are constant integers up to 100000 and every
// bound belongs to its range; a subject is any float (or integer) expression; the "Day index"
// is a constant integer without limits, the day (relative to the evaluated one) computed.
ParameterDescription subjectParameter(const QString& name, const QString& description);
ParameterDescription periodParameter(const QString& name, int32_t lowest, const QString& description);
ParameterDescription constantFloatParameter(const QString& name, float lowest, float highest,
                                            const QString& description);
ParameterDescription floatParameter(const QString& name, float lowest, float highest, const QString& description);
// The largest float the library accepts as a real option (TA_REAL_MAX); beyond it the library
// refuses the call, so slots that would admit more stop here and validation reports the value.
float largestRealOption();
ParameterDescription dayIndexParameter(const QString& description, const QString& name = QStringLiteral("Day index"));

// "Day index" alone.
ParameterDescriptions dayIndexSlots(const QString& dayIndexDescription);
// "Range of days", "Day index".
ParameterDescriptions periodSlots(int32_t lowestPeriod, const QString& dayIndexDescription);
// "Subject expression", "Day index".
ParameterDescriptions subjectAndDayIndexSlots(const QString& subjectDescription, const QString& dayIndexDescription);
// "Subject expression", "Range of days", "Day index".
ParameterDescriptions subjectPeriodSlots(const QString& subjectDescription, int32_t lowestPeriod,
                                         const QString& dayIndexDescription);
// "Fast Period Range of days", "Slow Period Range of days" (each from 2).
ParameterDescriptions fastAndSlowPeriodParameters();
// The second slot at least the first: over (later, earlier).
ParameterRelationship atLeastRelationship(int32_t laterSlot, int32_t earlierSlot);

}  // namespace qv::expr
