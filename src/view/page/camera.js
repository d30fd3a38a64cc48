import { browser } from "./browser.js";

export function viewpointNames ()
{
   const layer = browser .getActiveLayer ();

   if (!layer)
      return { names: [ ], bound: -1 };

   const viewpoints = layer .getUserViewpoints ();

   return {
      names: viewpoints .map (v => v .getDescriptions () .join (" » ")),
      bound: viewpoints .indexOf (layer .getViewpoint ()),
   };
}

// The bound viewpoint, where the user moved it, and the navigation type.
const offsets = ["positionOffset", "orientationOffset", "scaleOffset", "scaleOrientationOffset",
                 "centerOfRotationOffset", "fieldOfViewScale"];

export function saveCamera ()
{
   const layer     = browser .getActiveLayer ();
   const viewpoint = layer ?.getViewpoint ();

   if (!viewpoint)
      return null;

   const camera = {
      index: layer .getUserViewpoints () .indexOf (viewpoint),
      viewer: browser ._viewer .getValue (),
   };

   for (const name of offsets)
      camera [name] = viewpoint ["_" + name] .copy ();

   return camera;
}

export async function restoreCamera (camera)
{
   const layer     = browser .getActiveLayer ();
   const viewpoint = layer ?.getUserViewpoints () [camera ?.index];

   if (!viewpoint)
      return;

   if (viewpoint !== layer .getViewpoint ())
   {
      // Bound as the file's own events bind: a jump, and the user's offsets are set after it.
      viewpoint ._set_bind = true;
      await browser .nextFrame ();
   }

   for (const name of offsets)
      viewpoint ["_" + name] = camera [name];

   browser ._viewer = camera .viewer;
}

export function bindViewpoint (index)
{
   const layer     = browser .getActiveLayer ();
   const viewpoint = layer ?.getUserViewpoints () [index];

   if (viewpoint)
      browser .bindViewpoint (layer, viewpoint);
}
