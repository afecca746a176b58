#pragma once

#include <string>

// Hands a web address to the desktop's opener (xdg-open) without a shell, so the address is one argument and
// nothing in it can become a command.
void OpenWithSystem(const std::string& url);
