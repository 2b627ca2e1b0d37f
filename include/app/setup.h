/* The application's set-up and its shared data (AppShared, app/shared.h). */
#ifndef SB_APP_SETUP_H
#define SB_APP_SETUP_H

#include "app/shared.h"
#include "app/startup.h"
#include "plat/qvshell.h"

struct ExtNewScreen;
struct TagItem;
struct Screen;

PLAT_EXTERN_C_BEGIN
/* 1 when everything windows share is there; 0 leaves what was built for the free hook. */
UWORD m_AppSetup(struct ShellApp *app, struct StartupData *sd);
struct AppShared *m_initAppShared(struct ShellApp *app);
/* The free hook (sa_FreeShared): AppShared and what it holds; nothing without one. */
void m_FreeAppShared(struct ShellApp *app);
/* Opens the screen described; `tag` is the next free slot of its tag list (room for nine more). */
struct Screen *m_OpenScreen(struct AppShared *shared, struct ExtNewScreen *ns, struct TagItem *tag, BOOL clone);
UWORD m_OpenScreenFonts(struct ShellApp *app, struct AppShared *shared, BOOL lace, BOOL topazAllowed);
void  m_CloseScreenFonts(struct AppShared *shared);
PLAT_EXTERN_C_END

#endif
