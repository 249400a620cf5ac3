#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace mobrex {

// Watches the open map's file for changes made by other programs: written
// in place, replaced by a rename (as most programs save), deleted. The
// file's bytes as this editor last read or wrote them are kept, so a
// notification about bytes that equal them (the editor's own save) says
// nothing, and a save can ask whether another program wrote the file since.
// Each state of the file is reported once. Notifications come in bursts
// while a file is written; they are looked at once things have been quiet
// for SettleMs.
class DiskWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int SettleMs = 150;

    explicit DiskWatcher(QObject *parent = nullptr);

    // Watches fileName from its contents now on: after an open, a save, or
    // a change of the map's file name. An empty name watches nothing.
    void watch(const QString &fileName);
    QString fileName() const { return m_fileName; }
    // Whether the file now holds other bytes than the editor last read or
    // wrote, looked at now; a file that is gone holds none.
    bool changedOnDisk() const;
    bool deletedOnDisk() const;
    // What the file holds now has been said to the user: a save over it
    // overwrites nothing unseen.
    void acknowledge();

signals:
    // The file now holds other bytes than the editor last knew.
    void changed(const QString &fileName);
    // The file was there and is gone.
    void deleted(const QString &fileName);

private:
    void check();
    // The file's bytes, or nothing when it does not exist.
    static std::optional<QByteArray> contents(const QString &fileName);

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_fileName;
    std::optional<QByteArray> m_known; // as the editor last read or wrote it
    std::optional<QByteArray> m_seen;  // as last reported
};

} // namespace mobrex
