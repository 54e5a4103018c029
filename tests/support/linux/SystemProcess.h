// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: this process as Linux shows it, in /proc. Included by support/Process.h.

#include "platform/Thread.h"

#include <QDir>
#include <QFile>

// A field of /proc/self/status in its own unit (kB for memory), -1 if absent.
inline long ProcessStatus(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A child's crash as QProcess reports it: the signal that ended it.
inline QString HowItCrashed(int code)
{
    return QStringLiteral("killed by signal %1").arg(code);
}

// The memory this process has resident now, in KiB.
inline long ResidentKiB()
{
    return ProcessStatus("VmRSS:");
}

// The fields of /proc/PID/stat from the state on: the name before them may
// hold spaces and brackets. Empty if there is no such process.
inline QList<QByteArray> ProcessStatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Worker threads alive now, whatever else the libraries start. A thread just
// joined can linger here for a moment, so compare with QTRY_COMPARE.
inline int LiveWorkerThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == TThread::WorkerThreadName)
            ++count;
    }
    return count;
}
