#pragma once
// The event details page (tsDBDetails: times, date, alarm, repeat type, private) and the event
// note page (tsDBNote: the note under the shortened description) of the day view's events.
// Both only show; nothing on them changes the date book or a setting.

#include <QObject>

#include "viewer/ui/ViewerPage.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace lodestar {

class TPDateBook;

class EventPages : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    EventPages(PageHost& host, QWidget* tsDBDetails, QWidget* tsDBNote, TPDateBook& dateBook);
    /// The day view's "Details" or a double click (the details), or its note strip (the note).
    void Open(Page page) override;
    /// Enter presses "OK" ("Done" on the note), Escape "Cancel" ("Done").
    bool KeyPressed(Page shown, QKeyEvent* event) override;
    /// "OK" on the details, the note's text on the note.
    QWidget* FirstFocus(Page shown) const override;

    void FillCategories() override {}
    void BuildList() override {}

    // Controls of the details page; their object names are the form's.
    QLabel* DBDTop = nullptr;
    QFrame* DBDetails = nullptr;
    QLabel* timeCaption = nullptr;
    QLabel* lTimes = nullptr;
    QLabel* dateCaption = nullptr;
    QLabel* lDate = nullptr;
    QLabel* alarmCaption = nullptr;
    QCheckBox* chDBDAlarm = nullptr;
    QLabel* repeatCaption = nullptr;
    QLabel* lRepeatType = nullptr;
    QLabel* privateCaption = nullptr;
    QCheckBox* chDBDPrivate = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* bDBDNote = nullptr;
    // Controls of the note page.
    QLabel* DBNoteTop = nullptr;
    QTextEdit* DBNote = nullptr;
    QFrame* DBNoteBottom = nullptr;
    QPushButton* noteDoneButton = nullptr;

  public slots:
    /// The details of the day list's selected event; nothing for no row or a blank row.
    void bDBDetailsClick();
    /// Fills and opens the note page for the date book's current event.
    void ShowEventNote();
    void bDBDNoteClick();
    /// "OK" and "Cancel" alike, and "Done" of the note page: back to the day view, whose rows
    /// and selection are kept.
    void CloseDetails();
    void CloseNote();

  private:
    PageHost& host_;
    QWidget* details_;
    QWidget* note_;
    TPDateBook& dateBook_;
};

}  // namespace lodestar
