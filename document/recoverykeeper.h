#pragma once

#include "recoverycopy.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>

class QLockFile;

namespace mobrex {

class MapDocument;

// Keeps a recovery copy of the document's map in a folder of the editor's
// own while the map differs from the file last opened or saved, so that a
// close, a crash or a kill loses nothing: written at most WriteDelayMs
// after a change, on a thread of its own so that no stroke waits for the
// disk, and at once through writeNow(); removed when the map is clean
// again. Each editor locks its own copy (a QLockFile beside it), so that
// another editor started meanwhile leaves it alone; a copy whose lock is
// stale was left by an editor that is gone, and a start may take it over.
//
// The keeper follows what the document announces (its undo stack and its
// signals), never the window.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr int WriteDelayMs = 2000;
    // Copies left by editors that are gone, kept at most; the oldest go
    // first. Copies set aside as unreadable are kept as many.
    static constexpr int MaxCopies = 5;

    // "recovery" in the user's application data folder; empty where the
    // system has none, and then nothing is kept.
    static QString defaultFolder();

    RecoveryKeeper(MapDocument &document, const QString &folder, QObject *parent = nullptr);
    // Waits for a write under way and lets go of the lock; the copy stays
    // when the map was not clean (writeNow() brings it up to date).
    ~RecoveryKeeper() override;

    // The newest copy whose editor is gone, taken over as this editor's own:
    // what the keeper writes from now on goes there. Copies that cannot be
    // read are set aside on the way, renamed with the reason; copies beyond
    // MaxCopies are removed, the oldest first. Nothing when there is none.
    std::optional<RecoveryCopy> takeStaleCopy();

    // Brings the copy up to date now, waiting for the disk: written when the
    // map is not clean, removed when it is.
    void writeNow();

    QString folder() const { return m_folder; }
    // This editor's copy; empty until it has one.
    QString copyPath() const { return m_path; }

signals:
    // The copy could not be written; said once, however often it fails.
    void cannotKeep(const QString &error);

private:
    void documentChanged();
    void writeLater();
    // A name and a lock for this editor's copy; false, with the reason,
    // when the folder takes neither.
    bool claimCopy(QString *error);
    void writeFailed(const QString &error);
    void prune(const QString &pattern, qsizetype keep);

    MapDocument &m_document;
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_timer;
    QThreadPool m_disk; // one thread: writes and removals in the order asked
    bool m_onDisk = false; // a copy is there, or on its way
    bool m_told = false;
};

} // namespace mobrex
