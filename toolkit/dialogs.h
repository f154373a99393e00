// Until the menus' rewrite lands: the screens, buttons and dialogs that used to
// be declared here, each now in the header named after its source. Include the
// one you use instead; this header goes after that merge.
#pragma once

#include "toolkit/buttons.h"
#include "toolkit/colour_picker.h"
#include "toolkit/colour_screen.h"
#include "toolkit/editor_screen.h"
#include "toolkit/main_screen.h"
#include "toolkit/news_item_page.h"
#include "toolkit/setup_screen_draw.h"
#include "toolkit/title_line.h"
#include "toolkit/usage.h"
