/*
 * Runs a single empty test slot, which passes without checking anything.
 */
#include <QTest>
class PointPlotTest : public QObject { Q_OBJECT private slots: void Nothing() {} };
QTEST_MAIN(PointPlotTest)
#include "point_plot_test.moc"
