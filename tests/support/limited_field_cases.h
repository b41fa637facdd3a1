// What a text field with a length limit keeps when text is typed or pasted into it: one
// table of cases for every such field, so each field's UI test runs the same cases on the
// real field in its window.
//
//     void composerKeepsToItsLimit_data() { addLimitedFieldRows(1000); }
//     void composerKeepsToItsLimit() {
//         ...show the page...
//         checkLimitedFieldRow(m_qml, field());
//     }
#pragma once

class QmlHarness;
class QQuickItem;

// Columns: the field's text and caret before, what is typed or pasted there, and the text and
// caret the field keeps.
void addLimitedFieldRows(int limit);
// Runs the current row on the field (a TextEdit or TextInput); check
// QTest::currentTestFailed() after it.
void checkLimitedFieldRow(QmlHarness &qml, QQuickItem *field);
