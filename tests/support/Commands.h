// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: the words test rows name the user's commands by, whoever
// carries them out (in process, or with keys on a real display).

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// The commands that test rows are written in, as words: "ok" (Settings
// answered with Ok), "cancel", "start" and "pause".
enum class TCommand { Ok, Cancel, Start, Pause };

inline std::optional<TCommand> CommandNamed(const QString &word)
{
    static const std::array<std::pair<const char *, TCommand>, 4> names{{{"ok", TCommand::Ok},
                                                                         {"cancel", TCommand::Cancel},
                                                                         {"start", TCommand::Start},
                                                                         {"pause", TCommand::Pause}}};
    for (const auto &[name, command] : names)
        if (word == QLatin1String(name))
            return command;
    return std::nullopt;
}

// A row's words, each a command; nothing where one names none.
inline std::optional<std::vector<TCommand>> CommandsNamed(const QString &words)
{
    std::vector<TCommand> commands;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto command = CommandNamed(word);
        if (!command)
            return std::nullopt;
        commands.push_back(*command);
    }
    return commands;
}
