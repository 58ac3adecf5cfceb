// EnumNames<E>: the names of an enum's members, for parsing them from text (Ultities::ParseEnum).
// An enum that is read from text specialises it next to its declaration:
//   template <> struct EnumNames<PoolType> {
//       static constexpr std::string_view type = "PoolType";
//       static constexpr std::array<std::pair<std::string_view, PoolType>, 5> members{{{"Minion_1", ...}}};
//   };
#pragma once

namespace starlap {

template <class E>
struct EnumNames;

}  // namespace starlap
