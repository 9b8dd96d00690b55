#pragma once
// The preferences dialog: the paths of the four desktop data files, the display, date book and
// filter options and the start-up password. Created once, kept hidden, shown modally; every
// opening refills it from the settings file and the main window, and OK stores everything and
// pushes it into the window.

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace lodestar {

class PrefsHost;
class RadioGroup;
class UrlLabel;

class TfPrefs : public QDialog {
    Q_OBJECT
  public:
    /// The pages of `PrefPages`, in tab order.
    enum Page { kFiles = 0, kDisplay, kDateBook, kFilters, kAbout };

    static constexpr const char* kFileFilter = "Data files (*.DAT)|*.DAT|All files (*.*)|*.*";
    static constexpr const char* kVersionLine = "Lodestar version 0.9 Beta 1";
    static constexpr const char* kWebAddress = "https://lodestar.example.org/";

    explicit TfPrefs(PrefsHost& host, QWidget* parent = nullptr);

    /// Shows the dialog modally on the page it showed last.
    int Execute();
    /// Turns to `page`, then shows the dialog modally.
    int Execute(Page page);

    Page CurrentPage() const;
    /// Set whenever a path box's text changes; cleared at creation and at the end of OK.
    bool PathChanged() const { return pathChanged_; }
    /// Whether the password box was edited since the dialog opened.
    bool PasswordEdited() const { return passwordEdited_; }

    /// The text the password box holds while a password is set and the box is untouched.
    static QString PasswordPlaceholder();

    // Handlers.
    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button3Click();
    /// "Folder...": asks for a folder and fills the four path boxes with the files found in it
    /// (viewer/model/FolderSearch.h); what it did not find is said in a message, and its boxes
    /// are left empty.
    void FolderButtonClick();
    void beFileChange();
    void beABFileButtonClick();
    void beDBFileButtonClick();
    void beMPFileButtonClick();
    void beTDFileButtonClick();
    void RzFontComboBox1Change();
    void Button4Click();
    void cbShowMissedAlarmsClick();
    void chSoundsClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildFilesPage();
    void BuildDisplayPage();
    void BuildDateBookPage();
    void BuildFiltersPage();
    void BuildAboutPage();
    void PickFile(QLineEdit* box);
    bool BoxFilesExist() const;
    /// A path box's path as bytes: the stored bytes while the box shows them unchanged (a
    /// stored path need not be UTF-8, and text cannot hold every byte), else its text.
    std::string BoxPath(const QLineEdit* box) const;
    /// Runs a handler body; an error it raises is shown in the window's error box.
    template <typename F>
    void Guarded(F&& body);

    PrefsHost& host_;
    // Controls; the form's names are their object names.
    QTabWidget* PrefPages;
    QWidget* TabFileLoc;
    QWidget* TabDisplay;
    QWidget* dateBookPage_;
    QWidget* TabFilters;
    QWidget* TabAbout;
    QPushButton* okButton_;
    QPushButton* cancelButton_;

    QLineEdit* beABFile;
    QLineEdit* beDBFile;
    QLineEdit* beMPFile;
    QLineEdit* beTDFile;
    QToolButton* beABFileButton;
    QToolButton* beDBFileButton;
    QToolButton* beMPFileButton;
    QToolButton* beTDFileButton;
    QPushButton* reloadButton_;
    QPushButton* folderButton_;

    QCheckBox* cbPrivate;
    QCheckBox* cbDeleted;
    QCheckBox* cbAlpha;
    QLineEdit* ePassword;
    RadioGroup* cgClickMode;
    RadioGroup* rgAddressSort;
    QFontComboBox* fontBox_;
    QPushButton* defaultFontButton_;

    QComboBox* cbWeekDay;
    RadioGroup* rgTimeFormat;
    QSpinBox* eStartTime;
    QSpinBox* eEndTime;
    QCheckBox* cbShowTimed;
    QCheckBox* cbShowUntimed;
    QCheckBox* cbAlarmsEnabled;
    QCheckBox* chSounds;
    QLineEdit* eAlarmWAV;
    QCheckBox* cbShowMissedAlarms;
    QSpinBox* RzSEDays;
    QLabel* lForUpTo;
    QLabel* lDays;

    QRadioButton* rbNoFilter;
    QRadioButton* rbHilight;
    QRadioButton* rbShowonly;
    QLineEdit* FindStr;

    QLabel* lVersion;
    UrlLabel* webAddressLabel_;
    QLabel* logoImage_;
    QButtonGroup* filterGroup_;
    bool pathChanged_ = false;
    bool passwordEdited_ = false;
    bool filling_ = false;
    // Each opening fills the week-day box; a stored value it has no entry for is written back.
    int weekStartDayRead_ = 0;
    // The paths the boxes were last filled with, by path box: the stored ones as the opening
    // read them, or those "Folder..." found.
    std::map<const QLineEdit*, std::string> storedPaths_;
};

}  // namespace lodestar
