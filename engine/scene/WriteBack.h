#pragma once
// The write-back switch of the engine's data. While it is set, clearing an object library that
// has changed writes its library.ini back (Library::Clear), and the animations' shutdown writes
// every animation file back first (Animations::Shutdown). The game never sets it: its data stays
// as the data kit made it. Editing tools and tests set it.

namespace Animations {
extern bool WriteBackData;
}  // namespace Animations
