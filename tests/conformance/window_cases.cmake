# The window cases: Qt Test programs labelled "gui".
