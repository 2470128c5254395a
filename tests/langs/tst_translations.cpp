// The Russian translation survives its own tools: lupdate run over the sources (as the
// translation target runs it, dropping what it no longer finds) keeps every translated
// text, so no text is hidden from it behind a wrapper it cannot see through.

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Context and source text of every message with a finished translation, to its text.
QMap<QPair<QString, QString>, QString> translated_messages(const QString& path)
{
    QMap<QPair<QString, QString>, QString> messages;
    QFile file(path);
    // A file that cannot be opened gives an empty map. In the lupdate test that fails the size
    // check on the original, and makes every text count as lost on the updated copy.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context, source, translation;
    bool finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                // The context name stands once ahead of its messages, so it is kept, not cleared,
                // until the next context replaces it.
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                // Cleared for each message, so one that lacks a source or translation element
                // cannot borrow the texts of the message before it.
                source.clear();
                translation.clear();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // A finished translation carries no type attribute, and a missing attribute reads
                // as an empty string. Marks such as "unfinished" or "vanished" leave the message
                // out of the map.
                finished = type.isEmpty();
                translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // readElementText has consumed the end tags of the children, so this sees the end of
            // the whole message with its source and translation both read.
            if (finished && !translation.isEmpty())
                messages.insert({context, source}, translation);
        }
    }
    return messages;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void lupdate_keeps_every_translated_text()
    {
        const QString original = QStringLiteral(KO_SOURCE_DIR "/langs/l_ru.ts");
        const auto before = translated_messages(original);
        // Without this floor an unreadable or nearly empty file would leave nothing to lose, and
        // the comparison below would pass on no data.
        QVERIFY(before.size() > 100);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // lupdate rewrites the file given after -ts in place, so it works on a copy and the source
        // tree stays as it was.
        const QString updated = dir.filePath(QStringLiteral("l_ru.ts"));
        QVERIFY(QFile::copy(original, updated));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(KO_SOURCE_DIR));
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // The source list is split at blanks, so no path in it may contain one. -no-obsolete
        // deletes the messages lupdate no longer finds instead of keeping them marked, which is
        // what makes a hidden text show up as missing.
        lupdate.start(QStringLiteral(KO_LUPDATE),
                      QString::fromUtf8(KO_LUPDATE_SOURCES).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                          + QStringList{QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                                        QStringLiteral("none"), QStringLiteral("-ts"), updated});
        // False both when lupdate could not be started and when it runs longer than two minutes.
        QVERIFY(lupdate.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(lupdate.readAll());
        QVERIFY2(lupdate.exitCode() == 0, qPrintable(output));

        const auto after = translated_messages(updated);
        QStringList lost;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            // A missing key gives an empty string, and the first map holds no empty texts, so a
            // dropped message always differs. A text that was changed or marked unfinished counts
            // as lost too.
            if (after.value(it.key()) != it.value())
                lost << it.key().first + QStringLiteral(": ") + it.key().second;
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lupdate drops the Russian of:\n") + lost.join('\n')
                                            + QStringLiteral("\nlupdate said:\n") + output));
    }

    void socket_timeout_has_its_russian()
    {
        const auto messages = translated_messages(QStringLiteral(KO_SOURCE_DIR "/langs/l_ru.ts"));
        // A missing or unfinished message gives an empty string here, so the comparison fails for
        // it as well as for a different wording.
        QCOMPARE(messages.value({QStringLiteral("QAbstractSocket"), QStringLiteral("Socket operation timed out")}),
                 QStringLiteral("Время на операцию с сокетом истекло"));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
