#pragma once
// Records the names of every signal an object emits, in the order they arrive.

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

class SignalLog : public QObject {
    Q_OBJECT
public:
    explicit SignalLog(QObject* watched)
    {
        const QMetaObject* meta = watched->metaObject();
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(watched, meta->method(i), this, record);
        }
    }

    // The names since the last call, and forgets them.
    QStringList take()
    {
        QStringList names;
        names.swap(m_names);
        return names;
    }

private slots:
    void record() { m_names.append(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name())); }

private:
    QStringList m_names;
};
