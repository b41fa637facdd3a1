// What a text field with a length limit keeps when text is typed, pasted or dropped into it:
// one table of cases for every such field, so each field's UI test runs the same cases on the
// real field in its window.
//
//     void composerKeepsToItsLimit_data() { addLimitedFieldRows(1000); }
//     void composerKeepsToItsLimit() {
//         ...show the page...
//         checkLimitedFieldRow(m_qml, field());
//     }
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QmlHarness;
class QQuickItem;

// Whether typing stops at the limit too, or only what is pasted and dropped (a field whose
// limit is only the most it lays out at once).
enum class LimitedInput { typedAndPasted, pastedOnly };

// Columns: the field (its name, only when `fields` are given: each row for each of them),
// the field's text and caret before, what is typed, pasted or dropped there ("by"), the text
// and caret the field keeps, and the limit.
void addLimitedFieldRows(
    int limit, LimitedInput input = LimitedInput::typedAndPasted, const QStringList &fields = {});
// Runs the current row on the field (a TextEdit) through the window's key and drop events;
// `shown`, when given, is the text the form shows for the field's length (its counter).
// Check QTest::currentTestFailed() after it.
void checkLimitedFieldRow(
    QmlHarness &qml, QQuickItem *field, const std::function<QString(qsizetype length)> &shown = {});
