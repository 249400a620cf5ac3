/*
 * Runs the check sub-command. Each positional path is expanded into map targets by FindMapFiles,
 * and each target is read, parsed and checked on its own by checkOne into a CheckedMap. writeText
 * turns that into report lines, or jsonEntry into one entry of a single JSON report. RunCheck
 * counts the outcomes by their enum value to pick the exit status and the summary line. While text
 * goes to the same terminal, the CheckProgress line on the error stream is cleared before each
 * report line.
 */
#include "checkprogress.h"
#include "commands.h"
#include "inputfile.h"
#include "mapfile.h"
#include "mapfinder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <vector>

namespace mobrex {

// Only the first line of the summary is kept; callers write the change lines themselves.
QString ChangesHeading(const MapCheck &check, const QString &fileName)
{
    // The same words as the window's message, from the same code.
    return check.summary(fileName).section(QLatin1Char('\n'), 0, 0);
}

namespace {

// The values 0, 1 and 2 index the counts array in RunCheck, so the order of the enumerators
// matters there.
enum class Outcome { Ok, Changes, Unreadable };

struct CheckedMap
{
    Outcome outcome = Outcome::Ok;
    QString errorString;
    MapCheck check;
    // What the editor leaves out of the file, as to-json warns of it: the
    // flags beyond the first when the count field is below 0, the bytes
    // after the last flag.
    QStringList leftOut;
};

// The count field is read from the raw bytes, not from the parsed map. For example, if
// fileSize(flagCount) gives 980 and the file holds 1000 bytes, the note names 20 bytes.
QStringList leftOutOf(const QByteArray &bytes, qint64 size, const MapFile &read)
{
    QStringList notes;
    // The field is read only when both of its bytes lie inside what was read, as a signed
    // little-endian 16-bit value.
    if (bytes.size() >= MapLayout::FurtherFlags + 2) {
        const qint16 countField = qFromLittleEndian<qint16>(bytes.constData() + MapLayout::FurtherFlags);
        if (countField < 0)
            notes << QStringLiteral("the flag count field holds %1, which the editor reads as 1 flag").arg(countField);
    }
    if (const qint64 extra = size - MapLayout::fileSize(read.flagCount); extra > 0)
        notes << QStringLiteral("the %1 bytes after the last flag are left out, as the editor leaves them out").arg(extra);
    return notes;
}

// The bytes come with plain system calls and go to the editor's reader and
// check; a map that is fine builds no text on the way.
CheckedMap checkOne(const MapTarget &target)
{
    CheckedMap result;
    // A target that could not be listed carries its error already, and no read is tried.
    if (!target.errorString.isEmpty())
        return {Outcome::Unreadable, target.errorString, {}, {}};
    // At most the largest map's size is read, so in.size can exceed in.bytes.size(). leftOutOf
    // takes in.size to count the bytes after the last flag.
    const InputFile in = InputFile::read(target.path, target.displayName, MapLayout::fileSize(MapLayout::MaxFlags),
                                         target.knownRegular);
    if (!in)
        return {Outcome::Unreadable, in.errorString, {}, {}};
    const MapFileResult read = ReadMapFile(in.bytes, target.displayName);
    if (!read)
        return {Outcome::Unreadable, read.errorString, {}, {}};
    result.check = CheckReadMap(*read.map);
    result.leftOut = leftOutOf(in.bytes, in.size, *read.map);
    // A map counts as Changes when the check finds values the editor alters or keeps, or when part
    // of the file would be left out.
    result.outcome = result.check.isClean() && result.leftOut.isEmpty() ? Outcome::Ok : Outcome::Changes;
    return result;
}

void writeText(QTextStream &out, const MapTarget &target, const CheckedMap &checked)
{
    switch (checked.outcome) {
    case Outcome::Ok:
        out << target.displayName << ": ok\n";
        break;
    case Outcome::Unreadable:
        out << checked.errorString << '\n';
        break;
    case Outcome::Changes:
        // With a clean check the outcome comes from leftOut alone, so another heading is written,
        // and the changes loop below writes nothing.
        if (!checked.check.isClean())
            out << ChangesHeading(checked.check, target.displayName) << '\n';
        else
            out << target.displayName << ": the editor leaves part of the file out:\n";
        for (const MapValueChange &change : checked.check.changes)
            out << "  " << change.text() << '\n';
        for (const QString &note : checked.leftOut)
            out << "  " << note << '\n';
        break;
    }
}

QJsonObject jsonEntry(const MapTarget &target, const CheckedMap &checked)
{
    // A name in UTF-8 goes in as it is, the JSON writer escaping what JSON
    // needs; any other stays in its escaped form, and says so.
    QJsonObject entry;
    // The raw bytes go through UTF-8 and back. If they come back unchanged, the name is valid
    // UTF-8 and goes in as text; otherwise the escaped display name goes in, with pathEscaped set.
    const QString name = QString::fromUtf8(target.path);
    if (name.toUtf8() == target.path) {
        entry.insert(QStringLiteral("path"), QDir::toNativeSeparators(name));
    } else {
        entry.insert(QStringLiteral("path"), target.displayName);
        entry.insert(QStringLiteral("pathEscaped"), true);
    }
    switch (checked.outcome) {
    case Outcome::Ok:
        entry.insert(QStringLiteral("status"), QStringLiteral("ok"));
        break;
    case Outcome::Unreadable:
        entry.insert(QStringLiteral("status"), QStringLiteral("unreadable"));
        entry.insert(QStringLiteral("error"), checked.errorString);
        break;
    case Outcome::Changes: {
        entry.insert(QStringLiteral("status"), QStringLiteral("changes"));
        // Both counts are taken from the check alone; the leftOut notes are not counted in them.
        entry.insert(QStringLiteral("changed"), checked.check.count(MapValueChange::Kind::Changed));
        entry.insert(QStringLiteral("kept"), checked.check.count(MapValueChange::Kind::Kept));
        QJsonArray changes;
        for (const MapValueChange &change : checked.check.changes) {
            changes.append(QJsonObject{
                {QStringLiteral("kind"), change.kind == MapValueChange::Kind::Changed ? QStringLiteral("changed") : QStringLiteral("kept")},
                {QStringLiteral("value"), change.name()},
                {QStringLiteral("from"), change.from},
                {QStringLiteral("to"), change.to},
                {QStringLiteral("text"), change.text()},
            });
        }
        entry.insert(QStringLiteral("changes"), changes);
        if (!checked.leftOut.isEmpty())
            entry.insert(QStringLiteral("leftOut"), QJsonArray::fromStringList(checked.leftOut));
        break;
    }
    }
    return entry;
}

} // namespace

int RunCheck(const Arguments &args, Console &console)
{
    const bool json = args.isSet(QStringLiteral("json"));
    std::vector<MapTarget> targets;
    for (const QByteArray &path : args.positional()) {
        // One path may give several targets, or one that carries an error. They are appended in
        // the order of the arguments.
        std::vector<MapTarget> found = FindMapFiles(path);
        targets.insert(targets.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }

    int counts[3] = {0, 0, 0};
    QJsonArray entries;
    {
        CheckProgress progress(console.err, console.errIsTerminal, int(targets.size()));
        for (size_t i = 0; i < targets.size(); ++i) {
            const CheckedMap checked = checkOne(targets[i]);
            ++counts[int(checked.outcome)];
            if (json) {
                entries.append(jsonEntry(targets[i], checked));
            } else {
                // A report line on the progress line's terminal takes its place.
                if (console.outIsTerminal)
                    progress.clear();
                writeText(console.out, targets[i], checked);
                // Flushing at once keeps this line ahead of the next progress redraw on the same
                // terminal.
                if (console.outIsTerminal)
                    console.out.flush();
            }
            progress.advance(int(i + 1));
        }
    }

    // Unreadable outranks Changes: a single unreadable file makes the status Failure, whatever the
    // other files show.
    const int status = counts[int(Outcome::Unreadable)] ? ExitStatus::Failure
                       : counts[int(Outcome::Changes)]  ? ExitStatus::Changes
                                                        : ExitStatus::Ok;
    if (json) {
        const QJsonObject report{
            {QStringLiteral("format"), 1},
            {QStringLiteral("files"), entries},
            {QStringLiteral("summary"), QJsonObject{{QStringLiteral("files"), int(targets.size())},
                                                    {QStringLiteral("ok"), counts[int(Outcome::Ok)]},
                                                    {QStringLiteral("changes"), counts[int(Outcome::Changes)]},
                                                    {QStringLiteral("unreadable"), counts[int(Outcome::Unreadable)]}}},
            {QStringLiteral("exitStatus"), status},
        };
        // The JSON report is written once, after every file, so entries do not stream as they are
        // checked.
        console.out << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    } else if (targets.size() > 1) {
        // The summary line is written only for more than one file; a single file's line already
        // says everything.
        console.out << QStringLiteral("%1 files: %2 ok, %3 with values the editor changes or keeps, %4 unreadable\n")
                           .arg(targets.size())
                           .arg(counts[int(Outcome::Ok)])
                           .arg(counts[int(Outcome::Changes)])
                           .arg(counts[int(Outcome::Unreadable)]);
    }
    console.out.flush();
    return status;
}

} // namespace mobrex
