// The table of the application's services that main hands the toolkit.
#pragma once
#include "lumgui.h"

const AppServices& application_services();
