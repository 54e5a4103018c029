#pragma once
// Test support: this process as the system sees it.

#include "platform/Thread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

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

// The child has ended, by now or within the time given. waitForFinished()
// answers false for a child whose end an event loop has already taken in.
inline bool HasEnded(QProcess &child, int milliseconds)
{
    return QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, milliseconds);
}
