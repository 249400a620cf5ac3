#pragma once

#include "services.h"

namespace mobrex {

// Services for the benchmarks: every dialog is cancelled, messages and
// program starts are counted, so that nothing modal can stop a run.
class NullServices : public Services
{
public:
    int messages = 0;

    std::optional<QString> getOpenFileName(QWidget *, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> getSaveFileName(QWidget *, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QColor> getColor(QWidget *) override { return std::nullopt; }
    void message(QWidget *, const QString &, const QString &) override { ++messages; }
    QString startProgram(const QString &, const QStringList &) override { return QStringLiteral("not started"); }
};

} // namespace mobrex
