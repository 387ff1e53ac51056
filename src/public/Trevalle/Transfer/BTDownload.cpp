#include "public/Trevalle/Transfer/InternetTransfer.h"

IInternetTransfer* CreateBTDownload()
{
    return nullptr;
}
