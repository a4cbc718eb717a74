#pragma once
#include <string>

namespace hs {

/// The per-user folder for stored settings, without a trailing slash:
/// $XDG_DATA_HOME/huestick when that variable holds an absolute path, else
/// $HOME/.local/share/huestick, else "huestick" in the working folder when HOME is unset too.
/// The browser build (HUESTICK_WEB) uses "/persistent/huestick", the persisted file system.
/// The folder may not exist yet: call ensureFolder() before writing into it.
std::string defaultDataFolder();

/// Creates `dir` and any missing parents. Returns true when `dir` is a folder afterwards
/// (also when it existed already). On failure returns false and, when `error` is not null,
/// stores a message naming the folder there. Never throws.
bool ensureFolder(const std::string& dir, std::string* error);

}  // namespace hs
