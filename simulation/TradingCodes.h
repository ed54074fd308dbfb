#pragma once

#include <cstdint>

namespace qv::sim {

// The trading codes shared by the whole system. Note that buy and hold are numbered differently
// as a rule's signal type and as a signal's transaction type.
namespace RuleSignalType {
inline constexpr int32_t Buy = 0;
inline constexpr int32_t Hold = 1;
inline constexpr int32_t Sell = 2;
}  // namespace RuleSignalType

namespace TransactionType {
inline constexpr int32_t Hold = 0;
inline constexpr int32_t Buy = 1;
inline constexpr int32_t Sell = 2;
}  // namespace TransactionType

namespace Order {
inline constexpr int32_t Market = 0;
inline constexpr int32_t Stop = 1;
inline constexpr int32_t Limit = 2;
inline constexpr int32_t None = 3;
}  // namespace Order

namespace TimeOfTrade {
inline constexpr int32_t AtOpen = 0;
inline constexpr int32_t AtClose = 1;
inline constexpr int32_t None = 2;
inline constexpr int32_t DuringDay = 3;
}  // namespace TimeOfTrade

namespace OrderOutcome {
inline constexpr int32_t Undetermined = 0;  // the day lies beyond the price data
inline constexpr int32_t Executed = 1;
inline constexpr int32_t NotExecuted = 2;
}  // namespace OrderOutcome

}  // namespace qv::sim
