// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the libraries that tests preload into the real program share.

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

// A display library's own function: Qt loads those libraries with its
// platform plugin, out of RTLD_NEXT's reach.
template <typename TFunction> TFunction LibraryFunction(const char *library, const char *name)
{
    return reinterpret_cast<TFunction>(dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), name));
}

// A line added to the file the environment variable names, where it names
// one; safe in a signal handler.
inline void AppendToNamedFile(const char *variable, const char *line)
{
    const char *path = std::getenv(variable);
    const int file = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0600) : -1;
    if (file < 0)
        return;
    [[maybe_unused]] const auto written = write(file, line, std::strlen(line));
    close(file);
}
