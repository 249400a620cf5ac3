#pragma once

#include "hostsystem.h"
#include "recoverycopy.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace mobrex {

class MapDocument;

// Keeps a recovery copy of the document's map in a folder of the editor's
// own while the map holds work that no file holds, so that a close, a crash
// or a kill loses nothing: written at most WriteDelayMs after a change (a
// stroke under way included), on a thread of its own so that no stroke
// waits for the disk, and at once through writeNow().
//
// One copy per editor: it follows the document whatever map it holds, a
// newer state replacing the older one, and is removed when the map is safe
// (saved, opened clean, or undone back to its file's bytes). States left
// behind live in the undo history while the editor runs, not on disk.
//
// A copy restored from an earlier editor is not this editor's own work: it
// serves as the copy while its map is shown, is replaced by a newer state of
// that map and removed when that map is saved; leaving its map (an undo of
// the restore, another map opened) lets it go to wait again, so it is never
// lost that way. A redo takes it back.
//
// Each editor locks its own copy (a lock file beside it that the system
// lets go of when the editor ends, however it ends), so that another editor
// started meanwhile leaves it alone. Copies are outside input: read through
// the one way in for outside files, refused by size, their values checked
// as a map's are, and a copy that cannot be read is renamed aside with its
// reason once and never read again.
//
// The keeper follows what the document announces, never the window.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr int WriteDelayMs = 2000;
    // A copy is under a kilobyte plus its texts; anything larger is no copy.
    static constexpr qint64 MaxCopySize = 64 * 1024;

    // "recovery" in the user's application data folder; empty where the
    // system has none, or on a POSIX system without HOME (where Qt would
    // fall back to the root folder): then nothing is kept.
    static QString defaultFolder();

    RecoveryKeeper(MapDocument &document, const QString &folder, QObject *parent = nullptr);
    // Waits for a write under way and lets go of the lock; the copy stays
    // when it holds work (writeNow() brings it up to date).
    ~RecoveryKeeper() override;

    // A copy that waits: left by an editor that is gone, or let go by this
    // one. fileName is the map's file name as the copy holds it (one the
    // editor could have given a map, else empty);
    // difference says how the copy differs from that file now ("6 cells and
    // 2 flags differ", "the file is gone").
    struct Waiting
    {
        QString path;
        QDateTime written;
        QString fileName;
        QString difference;
    };
    // The copies that no running editor holds, this editor's own aside,
    // newest first. Copies that cannot be read are set aside on the way.
    QList<Waiting> waitingCopies();

    // Puts the copy at path in place as one undo step ("Restore unsaved
    // map") and makes it this editor's copy while its map is shown; the map
    // shown before lives on in the undo history. False, with the reason,
    // when the copy is held by a running editor or cannot be read (and is
    // then set aside).
    bool restore(const QString &path, QString *error = nullptr);

    // Brings the copy up to date now, waiting for the disk: written when the
    // map holds unsaved work.
    void writeNow();

    QString folder() const { return m_folder; }
    // This editor's copy; empty while it has none.
    QString copyPath() const { return m_path; }

signals:
    // The copy could not be written; said once, however often it fails.
    void cannotKeep(const QString &error);
    // A copy was renamed aside or its file name not kept: the reason.
    void copyRefused(const QString &reason);

private:
    struct Held
    {
        MapState state;
        QString fileName;
    };
    void documentChanged();
    // An adopted copy whose map is no longer shown waits again; one whose
    // map is shown again (a redo) is taken back. True when taken back.
    bool followAdopted();
    void writeLater();
    // Writes the document's map into this editor's copy, waiting for the
    // disk when wait, else on the disk thread.
    void write(bool wait);
    // A name and a lock for this editor's copy; false, with the reason,
    // when the folder takes neither.
    bool claimCopy(QString *error);
    void removeCopy();
    void letGo();
    void writeFailed(const QString &error);
    // The copy at path read and checked; set aside when it cannot be read. A
    // file name that names no map is dropped, and given in droppedName.
    std::optional<RecoveryCopy> readCopy(const QString &path, QString *error, QString *droppedName = nullptr);
    void setAside(const QString &path, const QString &suffix, const QString &reason);

    MapDocument &m_document;
    QString m_folder;
    QString m_copyName; // of this editor's own copy in m_folder
    QString m_path;
    HostSystem::FileLock m_lock;
    // What the copy holds on disk; m_pending: the map shown differs.
    std::optional<Held> m_held;
    bool m_pending = false;
    // While the copy is a restored one that this editor has not written:
    // the map serial of the restore, else -1.
    int m_adoptedSerial = -1;
    // The restored copy let go last, taken back when the document returns
    // to its map (a redo after the undo that let it go).
    struct Left
    {
        QString path;
        Held held;
        int serial;
    };
    std::optional<Left> m_left;
    bool m_restoring = false;
    QTimer m_timer;
    QThreadPool m_disk; // one thread: writes and removals in the order asked
    bool m_told = false;
};

} // namespace mobrex
