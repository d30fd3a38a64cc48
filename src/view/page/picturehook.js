// Lets the program call the picture module until the page's own main module takes it in: a name
// that no scene script can replace, set before any scene runs.
import * as picture from "./picture.js";

Object .defineProperty (globalThis, "modulinoPicture", { value: Object .freeze ({ ... picture }) });
