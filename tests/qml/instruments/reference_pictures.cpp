// Context properties of the instrument picture test: where the reviewed reference
// pictures live, where a picture that differs is kept for a person to look at, and
// whether this run writes the references anew (KO_UPDATE_REFERENCE_PICTURES=1, after a
// person has looked at the new pictures).
#include "tests/qml/harness/ko_qml_harness.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

KoQmlContextSetup reference_pictures([](QQmlEngine* engine) {
    QDir().mkpath(QStringLiteral(KO_DIFFERING_PICTURES_DIR));
    engine->rootContext()->setContextProperty(QStringLiteral("reference_folder"),
                                              QStringLiteral(KO_REFERENCE_PICTURES_DIR));
    engine->rootContext()->setContextProperty(QStringLiteral("differing_pictures_folder"),
                                              QStringLiteral(KO_DIFFERING_PICTURES_DIR));
    engine->rootContext()->setContextProperty(
        QStringLiteral("reference_update"), qEnvironmentVariableIntValue("KO_UPDATE_REFERENCE_PICTURES") == 1);
});

} // namespace
