#include "TVeksParts.h"

#include "TCaseRunPlaceholder.h"
#include "TPlaceholderForm.h"
#include "TPlanViewAdapter.h"
#include "TSectionEditorAdapter.h"
#include "TVanteoLib.h"

void TVeksParts::InstallPlotDocument()
{
    InstallVanteoLib();
}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    return new TPlaceholderForm(className);
}

std::unique_ptr<TPlanViewSeam> TVeksParts::CreatePlanView()
{
    return std::make_unique<TPlanViewAdapter>();
}

std::unique_ptr<TSectionEditorSeam> TVeksParts::CreateSectionEditor()
{
    return std::make_unique<TSectionEditorAdapter>();
}

std::unique_ptr<TCaseRunSeam> TVeksParts::CreateCaseRun()
{
    return std::make_unique<TCaseRunPlaceholder>();
}
