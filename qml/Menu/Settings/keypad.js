.pragma library
// Digit entry of the keypads. A digit extends the magnitude and keeps the sign, so
// "-5" followed by "3" is -53; every limit is checked on the value that would result.

function append_digit(value, digit) {
    var magnitude = Math.abs(value) * 10 + digit
    return value < 0 ? -magnitude : magnitude
}

// The value after a digit on the integer keypad, or null when the digit is refused.
// The first digit after opening may start a new value when appending leaves the limits.
function integer_digit(value, digit, first, min, max) {
    var next = append_digit(value, digit)
    if (next >= min && next <= max)
        return next
    if (first && digit >= min && digit <= max)
        return digit
    return null
}

// The negated value, or null when it would leave the limits.
function negate(value, min, max) {
    var next = -value
    return next >= min && next <= max ? next : null
}

function clamp(value, min, max) {
    return Math.max(min, Math.min(max, value))
}

// A tare is a raw count of at most 65535 either way.
var tare_limit = 65535

function tare_digit(value, digit) {
    var next = append_digit(value, digit)
    return Math.abs(next) <= tare_limit ? next : null
}
