// SPDX-License-Identifier: MIT
// Prints what QML reaches through each version of the module, over the demo DRM tree
// (TESSELLON_DRM_ROOT) and screens named like its outputs: ScreenInfo's and every Screen's
// class, properties (type, change signal, value) and methods. The qml_api test compares it with
// tests/plugin/expected/qml-api.txt, the same file for the Qt 5 and the Qt 6 build. Under Qt 6
// the unversioned import must give what 1.3 gives.

#include "testscreens.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Ten significant digits keep binary rounding noise out of the compared text: 0.1 + 0.2 prints as
// 0.3 and 60.0 as 60.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// Lists and enums are recognised by the property's declaration, before the switch goes by the type
// of the value read. A type without a case of its own prints as QVariant converts it, which is an
// empty text where no conversion to a string exists.
QString valueText(const QObject *object, const QMetaProperty &property)
{
    const QVariant value = property.read(object);
    // Matched by prefix, since each element type makes a different QQmlListProperty type.
    // QQmlListReference takes a non-const object, hence the cast; only the count is read here.
    if (QByteArray(property.typeName()).startsWith("QQmlListProperty<"))
        return QStringLiteral("%1 items")
            .arg(QQmlListReference(const_cast<QObject *>(object), property.name()).count());
    if (property.isEnumType())
        return QString::number(value.toInt());
    switch (value.userType()) {
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }
    case QMetaType::QSizeF: {
        const QSizeF s = value.toSizeF();
        return number(s.width()) + 'x' + number(s.height());
    }
    case QMetaType::QPointF: {
        const QPointF p = value.toPointF();
        return number(p.x()) + ',' + number(p.y());
    }
    case QMetaType::QStringList:
        return '[' + value.toStringList().join(',') + ']';
    case QMetaType::Double:
        return number(value.toDouble());
    case QMetaType::QString:
        return '"' + value.toString() + '"';
    default:
        return value.toString();
    }
}

void describe(QTextStream &out, const QString &heading, const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    out << heading << ": " << meta->className() << '\n';
    // Indices run from the base class down, so starting at QObject's own count leaves out
    // objectName but keeps what classes between QObject and this one declare.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        out << "  " << property.name() << ' ' << property.typeName();
        if (property.isWritable())
            out << " writable";
        if (property.hasNotifySignal())
            out << " notify " << property.notifySignal().name();
        out << " = " << valueText(object, property) << '\n';
    }
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() == QMetaMethod::Private)
            continue;
        // In the order of QMetaMethod::MethodType (Method 0, Signal 1, Slot 2, Constructor 3), so
        // that the type serves as the index.
        static const char *const kinds[] = {"method", "signal", "slot", "constructor"};
        out << "  " << kinds[method.methodType()] << ' ' << method.methodSignature() << '\n';
    }
}

// The whole text of one import: the singleton and its screens.
QString describeImport(QQmlEngine &engine, const QByteArray &import, QString *error)
{
    // An empty result means failure, with the reason in `error`; a success has at least the
    // ScreenInfo heading. `import` is pasted in after the keyword, so it may carry a version or,
    // under Qt 6, none.
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.0\nimport " + import +
                          " as T\nQtObject { property QtObject info: T.ScreenInfo }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        *error = component.errorString();
        return {};
    }
    QObject *info = root->property("info").value<QObject *>();
    QString text;
    QTextStream out(&text);
    describe(out, QStringLiteral("ScreenInfo"), info);
    const QQmlListReference screens(info, "screens");
    for (int i = 0; i < screens.count(); ++i)
        describe(out, QStringLiteral("Screen %1").arg(i), screens.at(i));
    out.flush();
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    // Side by side without gaps, each x being the sum of the widths before it: 2560, then 2560 +
    // 1920 = 4480, then 4480 + 1920 = 6400.
    testscreens::replaceAll({
        {QStringLiteral("DP-1"), {0, 0, 2560, 1440}},
        {QStringLiteral("HDMI-A-1"), {2560, 0, 1920, 1080}},
        {QStringLiteral("DVI-D-1"), {4480, 0, 1920, 1200}},
        {QStringLiteral("HDMI-A-2"), {6400, 0, 1024, 768}},
    });

    // Declared outside the block because the block ends the engine's life: the engine and the
    // singletons it owns must go before removeAll() takes the screens away.
    int status = 0;
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TESSELLON_IMPORT_PATH));
        QTextStream out(stdout);
        QString latest;
        for (const char *version : {"1.0", "1.1", "1.2", "1.3"}) {
            QString error;
            const QString text = describeImport(engine, QByteArray("Tessellon ") + version, &error);
            // A version that fails sets the exit status but doesn't stop the loop, so the others
            // still get printed.
            if (text.isEmpty()) {
                std::fprintf(stderr, "import Tessellon %s: %s\n", version, qPrintable(error));
                status = 1;
            }
            out << "import Tessellon " << version << '\n' << text << '\n';
            // After the loop this is the text of 1.3, the last in the list; a new version added at
            // the end becomes the one that the unversioned import is held to.
            latest = text;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        QString error;
        // The whole text is compared, class names included. `error` is filled only if the import
        // itself failed; for a mere difference the message ends without a reason.
        if (describeImport(engine, "Tessellon", &error) != latest) {
            std::fprintf(stderr, "import Tessellon: not what 1.3 gives %s\n", qPrintable(error));
            status = 1;
        }
#endif
    }
    testscreens::removeAll();
    return status;
}
