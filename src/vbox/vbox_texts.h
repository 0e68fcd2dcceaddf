#pragma once
// What the Start's VirtualBox road (src/start/virtualbox_sequence.cpp) still calls its texts,
// mapped onto the message catalogue (lang/message_catalogue.h), which holds them. To go once
// that road shows its messages through lang/messages.h itself.
#include <initializer_list>
#include <string>

#include "lang/messages.h"

namespace kelvane {

namespace main_text {
inline constexpr Msg kVBUnableLaunch = Msg::VBUnableLaunch;
}  // namespace main_text

namespace road_text {
inline constexpr Msg kLineTooLong = Msg::LineTooLong;
}  // namespace road_text

inline std::wstring MainTextFmt(const Language& language, Msg id, std::initializer_list<FormatArg> args) {
  return MessageText(language, id, args);
}
inline std::wstring RoadTextFmt(const Language& language, Msg id, std::initializer_list<FormatArg> args) {
  return MessageText(language, id, args);
}
// The caption "Error" of section MessagesType.
inline std::wstring ErrorCaption(const Language& language) {
  return language.GetLangText(LangSection::MessagesType, {"Error"}, "Error");
}

}  // namespace kelvane
