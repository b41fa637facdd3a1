#include "clock.h"
#include "enums.h"
#include "failures.h"
#include "instant.h"
#include "local_time.h"
#include "page.h"
#include "run_task.h"
#include "subscription.h"
#include "wait_all.h"

#include <QCoro/QCoroTimer>
#include <QTest>

class CoreTypesTest : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(CoreTypesTest)
#include "tst_core_types.moc"
