// SPDX-License-Identifier: MIT
// The built plug-in library as Qt's loader and a QML engine see it.

#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// The library file itself, for QLibrary, QPluginLoader and nm; importPath is what an engine
// searches for the module.
const QString pluginPath = QStringLiteral(TESSELLON_PLUGIN_PATH);
const QString importPath = QStringLiteral(TESSELLON_IMPORT_PATH);

using InstanceFunction = QObject *(*)();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using MetaDataFunction = QPluginMetaData (*)();
// Name and return type change together: Qt 6's function returns a struct of address and size, Qt
// 5's a bare pointer to the record.
const char *const metaDataFunctionName = "qt_plugin_query_metadata_v2";
#else
using MetaDataFunction = const char *(*)();
const char *const metaDataFunctionName = "qt_plugin_query_metadata";
#endif

// The ScreenInfo that `engine` gives QML, or null with the errors printed.
QObject *singletonOf(QQmlEngine &engine, const QByteArray &import = "Tessellon 1.0")
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.0\nimport " + import +
                          "\nQtObject { property QtObject info: ScreenInfo }",
                      QUrl());
    // The root object dies on return, but the singleton belongs to the engine, so the returned
    // pointer stays good for as long as `engine` lives.
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning() << component.errors();
        return nullptr;
    }
    return object->property("info").value<QObject *>();
}

} // namespace

// The slots run in the order declared and share one loaded library, so its state carries over: the
// plug-in instance that one test deletes is created anew for the later ones, and types registered
// by one test stay registered in the process.
class tst_Plugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void metaDataRecord();
    void metaDataKeys();
    void instanceThroughLoader();
    void instanceIdentityAndRecreation();
    void exportedSymbols();
    void registerTypesUnderAnyUri();
    void everyEngineItsOwnScreenInfo();

private:
    // Loaded once in initTestCase() for resolving the exported functions directly. It refers to
    // the same loaded library as the QPluginLoaders, which is why both ways can be expected to
    // give one instance.
    QLibrary m_library;
};

void tst_Plugin::initTestCase()
{
    m_library.setFileName(pluginPath);
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
}

void tst_Plugin::metaDataRecord()
{
    const auto query = reinterpret_cast<MetaDataFunction>(m_library.resolve(metaDataFunctionName));
    QVERIFY(query);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPluginMetaData record = query();
    QVERIFY(record.data);
    // Both calls must give the same address: the record is static data, not built for each call.
    QCOMPARE(query().data, record.data);
    const QByteArray bytes(static_cast<const char *>(record.data), qsizetype(record.size));
    // The record's format version, the Qt version built with, then one CBOR map: the interface,
    // the class name and no further metadata.
    QVERIFY(bytes.size() > 5);
    // The header takes four bytes: format version, Qt major, Qt minor and an architecture level,
    // which isn't compared here. The CBOR map therefore starts at offset 4.
    QCOMPARE(quint8(bytes.at(0)), QPluginMetaData::CurrentMetaDataVersion);
    QCOMPARE(int(bytes.at(1)), QT_VERSION_MAJOR);
    QCOMPARE(int(bytes.at(2)), QT_VERSION_MINOR);
    const QCborMap map = QCborValue::fromCbor(bytes.mid(4)).toMap();
    QCOMPARE(map.size(), 3);
    // The numbers 2, 3 and 4 are the map's integer keys, not positions in it.
    QCOMPARE(map.value(2).toString(), QStringLiteral("org.qt-project.Qt.QQmlExtensionInterface"));
    QCOMPARE(map.value(3).toString(), QStringLiteral("QmlPlugin"));
    QVERIFY(map.value(4).isMap());
    QVERIFY(map.value(4).toMap().isEmpty());
#else
    const char *record = query();
    QVERIFY(record);
    QCOMPARE(query(), record);
    // Ten letters and two spaces make the 12 bytes of the marker; the JSON header follows directly
    // at offset 12.
    QCOMPARE(QByteArray(record, 12), QByteArray("QTMETADATA  "));
    // Qt 5's binary JSON, format version 1.
    QCOMPARE(QByteArray(record + 12, 8), QByteArray("qbjs\x01\x00\x00\x00", 8));
#endif
}

void tst_Plugin::metaDataKeys()
{
    const QPluginLoader loader(pluginPath);
    const QJsonObject metaData = loader.metaData();
    QVERIFY2(!metaData.isEmpty(), qPrintable(loader.errorString()));

    QStringList keys = metaData.keys();
    keys.sort();
    // Qt 6's loader adds the architecture level that its record's header states.
    QStringList expectedKeys = {"IID", "MetaData", "className", "debug", "version"};
    // Index 2 keeps the list sorted: capitals sort before small letters, so "archlevel" belongs
    // after "MetaData" and before "className".
    if (QT_VERSION_MAJOR >= 6)
        expectedKeys.insert(2, "archlevel");
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(metaData.value("IID").toString(),
             QStringLiteral("org.qt-project.Qt.QQmlExtensionInterface"));
    QCOMPARE(metaData.value("className").toString(), QStringLiteral("QmlPlugin"));
    QVERIFY(metaData.value("MetaData").isObject());
    QVERIFY(metaData.value("MetaData").toObject().isEmpty());
    QVERIFY(metaData.value("debug").isBool());
#ifdef QT_NO_DEBUG
    // Checked only when this test is itself a release build; otherwise any boolean passes.
    QCOMPARE(metaData.value("debug").toBool(), false);
#endif
    QVERIFY(metaData.value("version").isDouble());
    // Qt 6's record states the major and minor version, and no patch release.
    const int version = QT_VERSION_MAJOR >= 6 ? QT_VERSION & ~0xff : QT_VERSION;
    // The mask clears the patch byte: 6.5.3 is 0x060503 and becomes 0x060500.
    QCOMPARE(metaData.value("version").toInt(), version);
}

void tst_Plugin::instanceThroughLoader()
{
    QPluginLoader loader(pluginPath);
    QObject *instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    QCOMPARE(instance->metaObject()->className(), "QmlPlugin");
    QVERIFY(instance->inherits("QQmlExtensionPlugin"));
    QVERIFY(qobject_cast<QQmlExtensionInterface *>(instance));
    QVERIFY(qobject_cast<QQmlTypesExtensionInterface *>(instance));
    QCOMPARE(instance->parent(), nullptr);

    const auto pluginInstance =
        reinterpret_cast<InstanceFunction>(m_library.resolve("qt_plugin_instance"));
    QVERIFY(pluginInstance);
    // The loader must hand out the very object that the exported function returns, not a second
    // one.
    QCOMPARE(pluginInstance(), instance);
}

void tst_Plugin::instanceIdentityAndRecreation()
{
    const auto pluginInstance =
        reinterpret_cast<InstanceFunction>(m_library.resolve("qt_plugin_instance"));
    QVERIFY(pluginInstance);

    const QPointer<QObject> first = pluginInstance();
    QVERIFY(first);
    QCOMPARE(pluginInstance(), first.data());

    // QPointer turns null on deletion, which shows that the object is gone. The next call must
    // then create a new one rather than return the dangling address. The two addresses aren't
    // compared, as the allocator may reuse the memory.
    delete first.data();
    QVERIFY(first.isNull());

    const QPointer<QObject> second = pluginInstance();
    QVERIFY(second);
    QCOMPARE(second->metaObject()->className(), "QmlPlugin");
    QCOMPARE(pluginInstance(), second.data());
}

void tst_Plugin::exportedSymbols()
{
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        QSKIP("nm (binutils) is not installed");
    QProcess process;
    // -D lists the dynamic symbols, and --defined-only drops those the library merely imports from
    // Qt and the C library.
    process.start(nm, {"-D", "--defined-only", pluginPath});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);

    // The linker's own markers of the data and bss segments are no symbols of ours.
    const QStringList linkerSymbols = {"_edata", "_end", "__bss_start", "_init", "_fini"};
    QStringList exported;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // A defined symbol's line has address, type letter and name, as in "0000000000001139 T
        // qt_plugin_instance". The empty piece after the last line feed yields a single field and
        // is skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QString symbol = QString::fromLatin1(fields.last());
        if (!linkerSymbols.contains(symbol))
            exported.append(symbol);
    }
    exported.sort();
    // An exact match, so one more exported symbol fails the test. The expected pair is already in
    // sorted order: "qt_plugin_i" comes before "qt_plugin_q".
    QCOMPARE(exported, (QStringList{"qt_plugin_instance", metaDataFunctionName}));
}

void tst_Plugin::registerTypesUnderAnyUri()
{
    QPluginLoader loader(pluginPath);
    auto *plugin = qobject_cast<QQmlExtensionPlugin *>(loader.instance());
    QVERIFY(plugin);
    // Called by hand with a URI that no directory provides. The engine below gets no import path,
    // so its import can succeed only through this registration.
    plugin->registerTypes("Some.Other.Name");

    QQmlEngine engine;
    QObject *info = singletonOf(engine, "Some.Other.Name 1.0");
    QVERIFY(info);
    QCOMPARE(info->metaObject()->className(), "ScreenInfo");
}

void tst_Plugin::everyEngineItsOwnScreenInfo()
{
    // Held by pointer so that one engine can be destroyed in mid-test while the other lives on.
    auto first = std::make_unique<QQmlEngine>();
    auto second = std::make_unique<QQmlEngine>();
    first->addImportPath(importPath);
    second->addImportPath(importPath);

    const QPointer<QObject> firstInfo = singletonOf(*first);
    const QPointer<QObject> secondInfo = singletonOf(*second);
    QVERIFY(firstInfo);
    QVERIFY(secondInfo);
    QVERIFY(firstInfo != secondInfo);
    // A second component in the same engine must get the same object.
    QCOMPARE(singletonOf(*first), firstInfo.data());

    // Each engine deletes its own, with its Screens.
    QQmlListReference screens(secondInfo, "screens");
    // Without a screen at this point, the null check after the reset would prove nothing.
    QVERIFY(screens.count() > 0);
    const QPointer<QObject> screen = screens.at(0);
    second.reset();
    QVERIFY(secondInfo.isNull());
    QVERIFY(screen.isNull());
    // Destroying one engine must leave the other's singleton alone.
    QVERIFY(firstInfo);
}

QTEST_MAIN(tst_Plugin)
#include "tst_plugin.moc"
