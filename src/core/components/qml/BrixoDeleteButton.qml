import Brixo.Theme

// A destructive action: the primary button in the error colours, never loading.
BrixoButton {
    variant: BrixoButton.Primary
    size: BrixoButton.Medium
    loading: false
    fill: BrixoTheme.error
    ink: BrixoTheme.onError
}
