/*
 * Passes the main window's calls on to four view windows and an options dialog taken from the
 * window set. The constructor looks the windows up by class name; Bind then hands the views the
 * project and a close report, so it has to run before Open can fill a view or RunOptions can do
 * its work. Open shows a window and fills it through FillAndDraw, while later changes go only to
 * visible windows. Hidden ones catch up from the project when they are next opened.
 */
#include "TViewWindowsAdapter.h"

#include "MessageService.h"
#include "TFormSet.h"
#include "TPlanViewSeam.h"
#include "TRProject.h"
#include "TfrmDmPointView.h"
#include "TfrmLengView.h"
#include "TfrmOverView.h"
#include "TfrmScaleSet.h"
#include "TfrmSerfaceView.h"
#include "TfrmVeksOption.h"

#include <QSpinBox>

#include <cmath>

// qobject_cast gives null when the form is missing or of another class, such as a placeholder, so
// each pointer has to be tested before use.
TViewWindowsAdapter::TViewWindowsAdapter(const TFormSet& forms)
    : m_lengView(qobject_cast<TfrmLengView*>(forms.Form(QStringLiteral("TfrmLengView")))),
      m_overView(qobject_cast<TfrmOverView*>(forms.Form(QStringLiteral("TfrmOverView")))),
      m_serfaceView(
          qobject_cast<TfrmSerfaceView*>(forms.Form(QStringLiteral("TfrmSerfaceView")))),
      m_dmPointView(
          qobject_cast<TfrmDmPointView*>(forms.Form(QStringLiteral("TfrmDmPointView")))),
      m_scaleSet(qobject_cast<TfrmScaleSet*>(forms.Form(QStringLiteral("TfrmScaleSet")))),
      m_rotSet(qobject_cast<TfrmRotSet*>(forms.Form(QStringLiteral("TfrmRotSet")))),
      m_option(qobject_cast<TfrmVeksOption*>(forms.Form(QStringLiteral("TfrmVeksOption"))))
{
    if (m_lengView)
        m_lengView->ScaleSet = m_scaleSet;
    if (m_overView)
        m_overView->RotSet = m_rotSet;
}

// Only the four views are found by name. The dialogs give null, so Open returns false for them.
QWidget* TViewWindowsAdapter::Window(const QString& className) const
{
    if (className == QLatin1String("TfrmLengView"))
        return m_lengView;
    if (className == QLatin1String("TfrmOverView"))
        return m_overView;
    if (className == QLatin1String("TfrmSerfaceView"))
        return m_serfaceView;
    if (className == QLatin1String("TfrmDmPointView"))
        return m_dmPointView;
    return nullptr;
}

void TViewWindowsAdapter::Bind(TRProject& project, std::function<void(const QString&)> closed,
                               std::function<QImage()> planPicture, TPlanViewSeam* plan)
{
    m_project = &project;
    if (m_overView)
        m_overView->PlanPicture = std::move(planPicture);
    if (plan)
        plan->AttachViewWindows(this);
    // The returned handler holds its own copy of closed and can outlive this call. It keeps only
    // the pointer to name, so name has to be a string literal or live as long as the handler.
    auto report = [closed](const char* name) {
        return [closed, name](QObject*) {
            if (closed)
                closed(QString::fromLatin1(name));
        };
    };
    if (m_lengView) {
        m_lengView->Project = &project;
        m_lengView->OnCloseReturn = report("TfrmLengView");
    }
    if (m_overView) {
        m_overView->Project = &project;
        m_overView->OnCloseReturn = report("TfrmOverView");
    }
    if (m_serfaceView) {
        m_serfaceView->Project = &project;
        m_serfaceView->OnCloseReturn = report("TfrmSerfaceView");
    }
    if (m_dmPointView) {
        m_dmPointView->Project = &project;
        m_dmPointView->OnCloseReturn = report("TfrmDmPointView");
    }
}

// Reached from Open after Window has found the view, so the matching pointer is not null here. The
// project may still be unset, and then the window stays open without data.
void TViewWindowsAdapter::FillAndDraw(const QString& className)
{
    if (!m_project)
        return;
    const TRSurEdit& view = *m_project->SurEdit;
    if (className == QLatin1String("TfrmLengView")) {
        m_lengView->ResetScale();
        m_lengView->Redraw();
    } else if (className == QLatin1String("TfrmOverView")) {
        // A picture that cannot be read stops here, with the window open and cleared.
        if (!m_overView->LoadPicture())
            return;
        m_overView->ResetScale();
        m_overView->ShowSection(view.CurSection, 0);
        // ViewSectNo1 and ViewSectNo2 count one lower than the section number ShowSection takes: a
        // stored 4 is shown as section 5. The second argument tells the three markers apart, 0
        // being the current section.
        m_overView->ShowSection(view.ViewSectNo1 + 1, 1);
        m_overView->ShowSection(view.ViewSectNo2 + 1, 2);
    } else if (className == QLatin1String("TfrmSerfaceView")) {
        m_serfaceView->ShowData();
        m_serfaceView->SelectSection(view.CurSection);
    } else if (className == QLatin1String("TfrmDmPointView")) {
        m_dmPointView->ShowData();
        m_dmPointView->SelectSection(view.CurSection);
    }
}

bool TViewWindowsAdapter::Open(const QString& className, const QString& caption)
{
    QWidget* w = Window(className);
    if (!w)
        return false;
    // A visible window is only raised, so its scale and selection stay as the user left them.
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
        return true;
    }
    // The menu item's caption stands over the window's own translated one.
    w->show();
    w->setWindowTitle(caption);
    FillAndDraw(className);
    return true;
}

bool TViewWindowsAdapter::IsOpen(const QString& className)
{
    const QWidget* w = Window(className);
    return w && w->isVisible();
}

void TViewWindowsAdapter::SelectSection(int n)
{
    if (m_serfaceView && m_serfaceView->isVisible())
        m_serfaceView->SelectSection(n);
    if (m_dmPointView && m_dmPointView->isVisible())
        m_dmPointView->SelectSection(n);
    if (m_overView && m_overView->isVisible())
        m_overView->ShowSection(n, 0);
}

void TViewWindowsAdapter::ShowData()
{
    if (m_serfaceView && m_serfaceView->isVisible())
        m_serfaceView->ShowData();
    if (m_dmPointView && m_dmPointView->isVisible())
        m_dmPointView->ShowData();
}

void TViewWindowsAdapter::ShowProfile()
{
    if (!m_lengView)
        return;
    // Fitting happens only on the way from hidden to shown; repeated picks redraw at the scale in
    // use.
    if (!m_lengView->isVisible()) {
        m_lengView->show();
        m_lengView->ResetScale();
    }
    m_lengView->Redraw();
}

void TViewWindowsAdapter::Refresh()
{
    ShowData();
    if (m_lengView && m_lengView->isVisible())
        m_lengView->Redraw();
    if (m_overView && m_overView->isVisible())
        m_overView->LoadPicture();
}

// The angle takes effect at the bird's-eye view's next picture.
void TViewWindowsAdapter::RunOptions()
{
    if (!m_option || !m_project)
        return;
    // The spin box takes whole numbers, so the fraction is cut toward zero first: 12.7 becomes 12
    // and -12.7 becomes -12.
    m_option->UpDown1->setValue(int(std::trunc(m_project->OverViewRotation)));
    if (MessageService::instance().runModal(*m_option) == QDialog::Accepted)
        m_project->OverViewRotation = m_option->UpDown1->value();
}
