// What a step's picture adds to the world: the earlier pieces that hide the step's new ones drawn
// as pale see-through boxes with grey edges in their place. Boxes are { min, max } in scene units.

// The corners of a box, numbered by bits: x, then y, then z.
function corners ({ min, max })
{
   return Array .from ({ length: 8 }, (_, i) => [(i & 1 ? max : min) [0], (i & 2 ? max : min) [1], (i & 4 ? max : min) [2]]);
}

// Each face of a box by its corners, turned outwards; each edge.
const faces = [[0, 2, 3, 1], [4, 5, 7, 6], [0, 1, 5, 4], [2, 6, 7, 3], [0, 4, 6, 2], [1, 3, 7, 5]];
const edges = [[0, 1], [2, 3], [4, 5], [6, 7], [0, 2], [1, 3], [4, 6], [5, 7], [0, 4], [1, 5], [2, 6], [3, 7]];

// The points and indices of the faces and edges of the boxes, for an IndexedFaceSet and an
// IndexedLineSet.
export function ghostGeometry (boxes)
{
   const points = [ ], faceIndex = [ ], edgeIndex = [ ];

   for (const box of boxes)
   {
      const first = points .length;

      points .push (... corners (box));
      faces .forEach (face => faceIndex .push (... face .map (i => first + i), -1));
      edges .forEach (edge => edgeIndex .push (... edge .map (i => first + i), -1));
   }

   return { points, faceIndex, edgeIndex };
}

function shape (X3D, scene, geometry, colour, transparency)
{
   const node       = scene .createNode ("Shape");
   const appearance = scene .createNode ("Appearance");
   const material   = scene .createNode ("Material");

   material .diffuseColor  = new X3D .SFColor (... colour);
   material .emissiveColor = new X3D .SFColor (... colour .map (c => c * 0.3));
   material .transparency  = transparency;
   appearance .material    = material;
   node .appearance        = appearance;
   node .geometry          = geometry;

   return node;
}

// The see-through boxes as nodes, and update (boxes) to give them new boxes.
export function ghostsOf (X3D, scene)
{
   const coordinate = scene .createNode ("Coordinate");
   const faceSet    = scene .createNode ("IndexedFaceSet");
   const lineSet    = scene .createNode ("IndexedLineSet");
   const group      = scene .createNode ("Group");

   faceSet .coord = coordinate;
   faceSet .solid = false;
   lineSet .coord = coordinate;
   group .children = new X3D .MFNode (shape (X3D, scene, faceSet, [0.9, 0.9, 0.95], 0.93),
                                      shape (X3D, scene, lineSet, [0.45, 0.45, 0.5], 0));

   return {
      node: group,
      update (boxes)
      {
         const { points, faceIndex, edgeIndex } = ghostGeometry (boxes);

         coordinate .point    = new X3D .MFVec3f (... points .map (p => new X3D .SFVec3f (... p)));
         faceSet .coordIndex  = new X3D .MFInt32 (... faceIndex);
         lineSet .coordIndex  = new X3D .MFInt32 (... edgeIndex);
      },
   };
}
