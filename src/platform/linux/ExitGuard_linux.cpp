// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/ExitGuard.h"

#include <QFile>
#include <errno.h>
#include <unistd.h>

bool TExitGuard::DebuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

std::string TExitGuard::ProgramFileName()
{
    return program_invocation_short_name;
}

void TExitGuard::WriteUnbuffered(const std::string &line)
{
    [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
}
