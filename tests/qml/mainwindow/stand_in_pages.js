.pragma library
// How many stand-in pages the page stack has created and destroyed.
var created = 0
var destroyed = 0
function note_created() { created += 1 }
function note_destroyed() { destroyed += 1 }
