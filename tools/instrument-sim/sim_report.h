#pragma once
// The simulator's console: what it sends (with --verbose) and its own notices go to
// stdout, problems with what it receives go to stderr. Main thread only.

#include <QObject>

class SimReport : public QObject {
    Q_OBJECT
public:
    explicit SimReport(bool verbose, QObject* parent = nullptr);

    bool verbose() const { return m_verbose; }
    void notice(const QString& line);
    void sent(const QString& origin, const QByteArray& bytes);
    void problem(const QString& line);

    // Bytes as they may be shown on a terminal: printable text as is (line ends
    // written as \r and \n), anything else as hexadecimal, so that received noise
    // can never drive the terminal.
    static QString printable(const QByteArray& bytes);

signals:
    void sg_problem(QString line);

private:
    bool m_verbose;
};
