import Brixo.Theme

// The primary action: the kit's primary button in medium size, disabled without an action.
BrixoButton {
    property bool hasAction: true

    enabled: hasAction
    variant: BrixoButton.Primary
    size: BrixoButton.Medium
    fill: BrixoTheme.primaryContainer
}
