# Precompiled headers: the Qt, QCoro and standard headers that nearly every file includes.
# Parsing them dominates the compile time of most files, tests above all.
option(TANDREL_PCH "Precompile the common Qt and standard headers" ON)

set(tandrel_pch_core
  <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <utility> <vector>
  <QByteArray> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
  <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <QCoro/QCoroTask>)
set(tandrel_pch_gui ${tandrel_pch_core}
  <QQmlComponent> <QQmlEngine> <QQuickItem> <QQuickWindow> <QtQml/qqmlregistration.h>)
set(tandrel_pch_test ${tandrel_pch_gui} <QSignalSpy> <QTest>)

# tandrel_use_pch(target core|gui|test): the target's own precompiled header of that set.
# tandrel_reuse_pch(target from): the precompiled header of `from` (same flags needed).
function(tandrel_use_pch target set)
  if(TANDREL_PCH)
    target_precompile_headers(${target} PRIVATE ${tandrel_pch_${set}})
  endif()
endfunction()
function(tandrel_reuse_pch target from)
  if(TANDREL_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
