#include "TVeksParts.h"

#include "TCaseRunPlaceholder.h"
#include "TPlaceholderForm.h"
#include "TPlanViewPlaceholder.h"
#include "TSectionEditorPlaceholder.h"

// Until the plot library's factory is installed here, the project holds an empty document.
void TVeksParts::InstallPlotDocument() {}

QWidget* TVeksParts::CreateForm(const QString& className)
{
    return new TPlaceholderForm(className);
}

std::unique_ptr<TPlanViewSeam> TVeksParts::CreatePlanView()
{
    return std::make_unique<TPlanViewPlaceholder>();
}

std::unique_ptr<TSectionEditorSeam> TVeksParts::CreateSectionEditor()
{
    return std::make_unique<TSectionEditorPlaceholder>();
}

std::unique_ptr<TCaseRunSeam> TVeksParts::CreateCaseRun()
{
    return std::make_unique<TCaseRunPlaceholder>();
}
