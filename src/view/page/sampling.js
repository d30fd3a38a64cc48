// Multisampling smooths the pieces' edges with four samples a pixel. Without a graphics card (a
// software renderer such as SwiftShader) it is most of what a frame costs: a frame of 10,000
// pieces took seconds with it and a tenth of that without, paid again after every followed edit.
// There a big scene is drawn with one sample a pixel; a graphics card draws every scene smooth.
import { browser } from "./browser.js";

export const SmoothUpTo = 2000; // pieces

let software = null;
let chosen   = null; // the samples this module asked for last; a picture may ask for others

function softwareRenderer ()
{
   if (software === null)
   {
      const gl   = browser .getContext ();
      const info = gl .getExtension ("WEBGL_debug_renderer_info");
      const name = gl .getParameter (info ? info .UNMASKED_RENDERER_WEBGL : gl .RENDERER);

      software = /SwiftShader|llvmpipe|softpipe|software/i .test (String (name));
   }

   return software;
}

// The samples a pixel for a world of this many pieces, set when they change.
export function fitSampling (pieces)
{
   const samples = pieces > SmoothUpTo && softwareRenderer () ? 0 : 4;

   if (samples === chosen)
      return;

   chosen = samples;

   if (browser .getBrowserOption ("Multisampling") !== samples)
      browser .setBrowserOption ("Multisampling", samples);
}
