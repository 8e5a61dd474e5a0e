#pragma once

#include <QImage>

#include <functional>

class QString;
class QWidget;
class TPlanViewSeam;
class TRProject;

// What the main window needs of the views of the river data (windows TfrmLengView,
// TfrmOverView, TfrmSerfaceView and TfrmDmPointView, named by class) and of the options dialog:
// their project and close-return calls, the menu commands that open them, and the updates the
// main window and the plan pass on. Made by the program body over the windows of the window set.
class TViewWindowsSeam {
public:
    virtual ~TViewWindowsSeam() = default;

    // `closed` is called with the class name of a view that closed; `planPicture` gives the
    // plan as the bird's-eye picture shows it; the plan's section picks reach the views.
    virtual void Bind(TRProject& project, std::function<void(const QString&)> closed,
                      std::function<QImage()> planPicture, TPlanViewSeam* plan) = 0;
    // A menu command: an open view comes to the front; otherwise it takes the caption, is
    // shown, filled, fitted and drawn. False when the view is not there.
    virtual bool Open(const QString& className, const QString& caption) = 0;
    virtual bool IsOpen(const QString& className) = 0;
    // The project's current section changed: the open tables select it, the bird's-eye view
    // moves its marker.
    virtual void SelectSection(int n) = 0;
    // The river data changed: the open tables fill again.
    virtual void ShowData() = 0;
    // The plan's longitudinal-line pick: the profile view is shown (fitted when it was
    // hidden) and drawn.
    virtual void ShowProfile() = 0;
    // The refresh command: the open views draw again.
    virtual void Refresh() = 0;
    // The options dialog, modal; the rotation angle of the bird's-eye view.
    virtual void RunOptions() = 0;
};
