// The scene variant: 1 without a marker object, else the number of the
// first marker object found.
public enum VariantCode
{
    NoMarker = 1,
    Marker2 = 2,
    Marker3 = 3,
    Marker4 = 4,
    Marker5 = 5,
}
