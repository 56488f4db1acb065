#pragma once

#include <string>
#include <vector>
#include <windows.h>

// The full paths of a process's modules, as its loader lists them (EnumProcessModules).
std::vector<std::wstring> modulesOf(HANDLE process);

// The path of the module of that file name (any case) among them; empty when none.
std::wstring moduleNamed(const std::vector<std::wstring>& modules, const std::wstring& fileName);

// Whether a file lies directly in the system folder of a program of this processor (SysWOW64 for a
// 32-bit program on 64-bit Windows, whose loader may name it either way).
bool inSystemFolder(const std::wstring& path);
