# The dialog templates compiled into the program, one file "<id>.dlg" each; the format is described in
# res/dialogs/README.md. Add a template's file name here when adding the template.
set(ONDALIS_DIALOG_TEMPLATES
    100.dlg
    351.dlg
    371.dlg
    312.dlg
    317.dlg
    337.dlg
    338.dlg
    345.dlg
    350.dlg
    356.dlg
)
